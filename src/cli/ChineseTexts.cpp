/*
 * Holds one fixed table that pairs English texts with their Traditional Chinese wording, and hands
 * out a reference to it. There is no lookup here: a caller gets the whole table, with the English
 * text first in each pair. That text works as a key only while it is identical to the one asked
 * for, so a change in its wording, spacing, case or closing line break makes it a different key.
 * Arguments appear as numbered places such as {0} and {1}, and every number used on the English
 * side is used on the Chinese side too, so no argument is lost in translation.
 */
#include <utility>
#include <vector>

namespace ftpd::cli {

// Traditional Chinese for every text of ftpdconf. The texts it shares with the wizard are
// the wizard's own, word for word.
const std::vector<std::pair<const char*, const char*>>& ChineseTexts() {
    // The table is a static local, so it is built on the first call, and once even when several
    // threads call at the same time. Its elements are plain pointers to string literals, which
    // live as long as the program; an entry made from a temporary std::string would be left
    // dangling. Two such pointers compared with == compare addresses, so a search has to compare
    // the characters. Neighbouring literals join into one without a separator, so a split text
    // carries its own space: the first piece of the text "Designs and edits" ends in "IP " for
    // this reason.
    static const std::vector<std::pair<const char*, const char*>> texts = {
        // The wizard's own words.
        {"ERROR", "錯誤"},
        {"WARNING", "警告"},

        // Program and help.
        {"Designs and edits the FTP server's definition, virtual file system, users and IP "
         "allowing files from the command line.",
         "從命令列設計與編輯FTP伺服器的主設定檔、虛擬檔案系統設定檔、使用者與群組設定檔及IP准許設定檔。"},
        {"Print this help and exit", "顯示本說明後結束"},
        {"Print the version and exit", "顯示版本後結束"},
        {"Run \"ftpdconf COMMAND --help\" for the options of a command.",
         "執行 \"ftpdconf 指令 --help\" 可查看該指令的選項。"},
        {"Run with --help for more information.", "請加上 --help 查看說明。"},
        {"Options", "選項"},
        {"Subcommands", "指令"},
        {"Usage", "用法"},
        {"OPTIONS", "選項"},
        {"SUBCOMMAND", "指令"},
        {"SUBCOMMANDS", "指令"},
        {"REQUIRED", "必填"},
        {"Positionals", "參數"},
        {"Needs", "需要"},
        {"Excludes", "不可與下列並用"},
        {"TEXT", "文字"},
        {"UINT", "非負整數"},
        {"INT", "整數"},
        {"Env", "環境變數"},

        // Console.
        {"standard input ended before a password was read", "標準輸入在讀到密碼之前就已結束"},
        {"cannot ask for a password: no terminal", "無法詢問密碼：沒有終端機"},
        {"no password was entered", "沒有輸入密碼"},

        // check
        {"Check a definition file and the virtual file system, users and IP allowing files it "
         "names for what the FTP server would trip on",
         "檢查主設定檔及其指定的虛擬檔案系統、使用者與群組、IP准許設定檔中會讓FTP伺服器出錯的內容"},
        {"The server definition file (*.ftpd)", "伺服器主設定檔 (*.ftpd)"},
        {"Print the findings as JSON", "以 JSON 格式輸出檢查結果"},
        {"Exit status: 0 when nothing was found, 1 with findings, 2 on a usage error. Relative "
         "file names in the definition are taken from its folder.",
         "結束狀態：沒有發現問題為 0，有問題為 1，用法錯誤為 2。主設定檔中的相對檔名以主設定檔所在的資料夾為準。"},
        {"{0}: no findings\n", "{0}：沒有發現問題\n"},
        {"this is not a regular file", "這不是一般檔案"},
        {"the file does not exist", "檔案不存在"},
        {"the file cannot be read: {0}", "無法讀取檔案：{0}"},
        {"the line is {0} bytes long; readers take at most 511 bytes a line and split the rest "
         "off as further lines",
         "這一行長 {0} 位元組；讀取時每行最多 511 位元組，其餘部分會被當成另外的行"},
        {"the line holds binary data (a NUL byte)", "這一行含有二進位資料 (NUL 位元組)"},
        {"the file has no section [FTPD]", "檔案中沒有 [FTPD] 區段"},
        {"key {0} is missing from section [FTPD]", "[FTPD] 區段缺少 {0}"},
        {"{0} is not a whole number: \"{1}\"", "{0} 不是整數：\"{1}\""},
        {"{0} is {1}, outside {2} to {3}", "{0} 為 {1}，超出 {2} 至 {3} 的範圍"},
        {"{0} is {1} bytes long; at most {2}", "{0} 長 {1} 位元組；最多 {2} 位元組"},
        {"{0} \"{1}\" is not an IPv4 address", "{0} \"{1}\" 不是 IPv4 位址"},
        {"{0} must be 0 or 1, not {1}", "{0} 必須是 0 或 1，而不是 {1}"},
        {"TIMEOUT is {0}: it must be 0 (off) or from 60 to 100000",
         "TIMEOUT 為 {0}：必須是 0 (關閉) 或 60 至 100000"},
        {"{0} is empty: it must name a file", "{0} 是空的：必須指定一個檔案"},
        {"SERVER_IP is empty while AUTO_CHOOSE_IP is 0: the server has no address to listen on",
         "AUTO_CHOOSE_IP 為 0 而 SERVER_IP 是空的：伺服器沒有可接聽的位址"},
        {"the passive port range starts at {0}, after its end {1}",
         "被動模式埠號範圍的起點 {0} 大於終點 {1}"},
        {"LISTEN_PORT {0} lies inside the passive port range {1} to {2}",
         "LISTEN_PORT {0} 落在被動模式埠號範圍 {1} 至 {2} 之內"},
        {"the user record has {0} fields, not 14", "使用者記錄有 {0} 個欄位，而不是 14 個"},
        {"the user record has {0} fields, not 14: a \":\" inside a field?",
         "使用者記錄有 {0} 個欄位，而不是 14 個：欄位中含有 \":\"？"},
        {"the user name is empty", "使用者名稱是空的"},
        {"user {0} repeats line {1}; readers take the first record",
         "使用者 {0} 與第 {1} 行重複；讀取時只採用第一筆記錄"},
        {"the user name \"{0}\" holds \"@\"", "使用者名稱 \"{0}\" 含有 \"@\""},
        {"user name", "使用者名稱"},
        {"group", "群組"},
        {"address", "位址"},
        {"{0} \"{1}\" is {2} bytes long; at most {3}", "{0} \"{1}\" 長 {2} 位元組；最多 {3} 位元組"},
        {"field {0} ({1}) is not a whole number: \"{2}\"", "第 {0} 欄 ({1}) 不是整數：\"{2}\""},
        {"level", "等級"},
        {"account allowed", "許可 FTP 帳號"},
        {"download limit", "下傳限速"},
        {"upload limit", "上傳限速"},
        {"ratio", "上下傳比例"},
        {"maximum logins", "最大同時連線"},
        {"IP checking disabled", "關閉IP檢查"},
        {"downloaded", "已下傳"},
        {"uploaded", "已上傳"},
        {"level \"{0}\" is not 0 to 4", "等級 \"{0}\" 不在 0 至 4 之間"},
        {"language \"{0}\" is not default, eng, cht or jpn",
         "語言 \"{0}\" 不是 default、eng、cht 或 jpn"},
        {"the mount line has {0} fields, not 6", "連結點設定有 {0} 個欄位，而不是 6 個"},
        {"the mount line has {0} fields, not 6: a \"|\" inside a path?",
         "連結點設定有 {0} 個欄位，而不是 6 個：路徑中含有 \"|\"？"},
        {"the physical path is empty", "實體目錄位置是空的"},
        {"the physical folder {0} does not exist", "實體目錄 {0} 不存在"},
        {"the physical path {0} is not a folder", "實體目錄位置 {0} 不是目錄"},
        {"the virtual path is empty", "虛擬路徑是空的"},
        {"the virtual path \"{0}\" does not begin with /", "虛擬路徑 \"{0}\" 不是以 / 開頭"},
        {"the virtual path {0} repeats line {1}", "虛擬路徑 {0} 與第 {1} 行重複"},
        {"the owner user \"{0}\" is neither default nor a user of {1}",
         "目錄擁有者 \"{0}\" 既不是 default，也不是 {1} 中的使用者"},
        {"the owner group \"{0}\" is neither default nor a group of {1}",
         "目錄擁有群組 \"{0}\" 既不是 default，也不是 {1} 中的群組"},
        {"the permission digits \"{0}\" are not three digits from 0 to 7",
         "權限 \"{0}\" 不是三個 0 至 7 的數字"},
        {"the inherit flag \"{0}\" is neither r nor n; it reads as no inheritance",
         "繼承設定 \"{0}\" 既不是 r 也不是 n；將視為不繼承"},
        {"no mount line has the virtual path / (the server's root)",
         "沒有任何連結點的虛擬路徑是 / (伺服器根目錄)"},
        {"the allow entry has no user name before \"@\"", "IP准許設定在 \"@\" 之前沒有使用者名稱"},
        {"the allow entry names user {0}, who is not in {1}",
         "IP准許設定指定的使用者 {0} 不在 {1} 中"},
        {"the address is empty", "位址是空的"},
        {"the address \"{0}\" is neither an IPv4 address nor its leading part ending with a dot",
         "位址 \"{0}\" 既不是 IPv4 位址，也不是以句點結尾的位址前段"},
    };
    // The reference names the same object on every call, so nothing is copied and it stays good
    // until static objects are destroyed at exit. The entries keep the order in which they are
    // written, which is not alphabetical, so a binary search would not work on them. Different
    // keys may share one translation: Options and OPTIONS both give 選項, and Subcommands,
    // SUBCOMMAND and SUBCOMMANDS all give 指令. For that reason the table cannot be read backwards
    // from Chinese to English. Keys that begin alike are separate entries, such as the two texts
    // on a user record without 14 fields.
    return texts;
}

}  // namespace ftpd::cli
