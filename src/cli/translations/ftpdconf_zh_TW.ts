<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CliTr</name>
    <message>
        <source>The users and groups file (*.user); by default the one *.user file of the current folder</source>
        <translation>使用者與群組設定檔 (*.user)；預設為目前資料夾中唯一的 *.user 檔</translation>
    </message>
    <message>
        <source>The IP allowing file (*.allow); by default the one *.allow file of the current folder</source>
        <translation>IP連線許可設定檔 (*.allow)；預設為目前資料夾中唯一的 *.allow 檔</translation>
    </message>
    <message>
        <source>%1 may connect from %2 already; nothing was written
</source>
        <translation>%1 已可由 %2 連線；沒有寫入任何資料
</translation>
    </message>
    <message>
        <source>the address is empty</source>
        <translation>位址是空的</translation>
    </message>
    <message>
        <source>%1 may connect from %2 (written to %3)
</source>
        <translation>%1 可由 %2 連線 (已寫入 %3)
</translation>
    </message>
    <message>
        <source>%1 is an entry of its own in %2, listed under every user; it is not removed for one user</source>
        <translation>%1 是 %2 中適用所有使用者的獨立項目；不會只為一位使用者移除</translation>
    </message>
    <message>
        <source>%1 may no longer connect from %2 (written to %3)
</source>
        <translation>%1 不再可由 %2 連線 (已寫入 %3)
</translation>
    </message>
    <message>
        <source>(every user)</source>
        <translation>(所有使用者)</translation>
    </message>
    <message>
        <source>Add, delete and list the addresses users may connect from</source>
        <translation>新增、刪除及列出使用者准許連線的位址</translation>
    </message>
    <message>
        <source>Let a user connect from an address: a full IPv4 address, or its leading part ending with a dot (192.52.62. for 192.52.62.*)</source>
        <translation>准許使用者由某位址連線：完整的 IPv4 位址，或以句點結尾的位址前段 (192.52.62. 代表 192.52.62.*)</translation>
    </message>
    <message>
        <source>A user of the users file</source>
        <translation>使用者與群組設定檔中的使用者</translation>
    </message>
    <message>
        <source>The address</source>
        <translation>位址</translation>
    </message>
    <message>
        <source>Remove an address from a user</source>
        <translation>移除使用者的准許位址</translation>
    </message>
    <message>
        <source>List the addresses of one user (sorted, entries for every user included), or every entry of the file</source>
        <translation>列出某使用者的准許位址 (已排序，含適用所有使用者的項目)，或列出檔案中的所有項目</translation>
    </message>
    <message>
        <source>Print as JSON</source>
        <translation>以 JSON 格式輸出</translation>
    </message>
    <message>
        <source>%1: no findings
</source>
        <translation>%1：沒有發現問題
</translation>
    </message>
    <message>
        <source>Check a definition file and the virtual file system, users and IP allowing files it names for what the FTP server would trip on</source>
        <translation>檢查主設定檔及其指定的虛擬檔案系統、使用者與群組、IP准許設定檔中會讓FTP伺服器出錯的內容</translation>
    </message>
    <message>
        <source>The server definition file (*.ftpd)</source>
        <translation>伺服器主設定檔 (*.ftpd)</translation>
    </message>
    <message>
        <source>Print the findings as JSON</source>
        <translation>以 JSON 格式輸出檢查結果</translation>
    </message>
    <message>
        <source>%1 “%2” is %3 bytes long; at most %4</source>
        <translation>%1 「%2」 長 %3 位元組；最多 %4 位元組</translation>
    </message>
    <message>
        <source>the user record has %1 fields, not 14</source>
        <translation>使用者記錄有 %1 個欄位，而不是 14 個</translation>
    </message>
    <message>
        <source>the user record has %1 fields, not 14: a “:” inside a field?</source>
        <translation>使用者記錄有 %1 個欄位，而不是 14 個：欄位中含有 「:」？</translation>
    </message>
    <message>
        <source>the user name is empty</source>
        <translation>使用者名稱是空的</translation>
    </message>
    <message>
        <source>the user name “%1” holds “@”</source>
        <translation>使用者名稱 「%1」 含有 「@」</translation>
    </message>
    <message>
        <source>field %1 (%2) is not a whole number: “%3”</source>
        <translation>第 %1 欄 (%2) 不是整數：「%3」</translation>
    </message>
    <message>
        <source>level “%1” is not 0 to 4</source>
        <translation>等級 「%1」 不在 0 至 4 之間</translation>
    </message>
    <message>
        <source>language “%1” is not default, eng, cht or jpn</source>
        <translation>語言 「%1」 不是 default、eng、cht 或 jpn</translation>
    </message>
    <message>
        <source>the mount line has %1 fields, not 6</source>
        <translation>連結點設定有 %1 個欄位，而不是 6 個</translation>
    </message>
    <message>
        <source>the mount line has %1 fields, not 6: a “|” inside a path?</source>
        <translation>連結點設定有 %1 個欄位，而不是 6 個：路徑中含有 「|」？</translation>
    </message>
    <message>
        <source>the physical path is empty</source>
        <translation>實體目錄位置是空的</translation>
    </message>
    <message>
        <source>the physical folder %1 does not exist</source>
        <translation>實體目錄 %1 不存在</translation>
    </message>
    <message>
        <source>the physical path %1 is not a folder</source>
        <translation>實體目錄位置 %1 不是目錄</translation>
    </message>
    <message>
        <source>the virtual path is empty</source>
        <translation>虛擬路徑是空的</translation>
    </message>
    <message>
        <source>the virtual path “%1” does not begin with /</source>
        <translation>虛擬路徑 「%1」 不是以 / 開頭</translation>
    </message>
    <message>
        <source>the owner user “%1” is neither default nor a user of %2</source>
        <translation>目錄擁有者 「%1」 既不是 default，也不是 %2 中的使用者</translation>
    </message>
    <message>
        <source>the owner group “%1” is neither default nor a group of %2</source>
        <translation>目錄擁有群組 「%1」 既不是 default，也不是 %2 中的群組</translation>
    </message>
    <message>
        <source>the permission digits “%1” are not three digits from 0 to 7</source>
        <translation>權限 「%1」 不是三個 0 至 7 的數字</translation>
    </message>
    <message>
        <source>the inherit flag “%1” is neither r nor n; it reads as no inheritance</source>
        <translation>繼承設定 「%1」 既不是 r 也不是 n；將視為不繼承</translation>
    </message>
    <message>
        <source>no mount line has the virtual path / (the server&apos;s root)</source>
        <translation>沒有任何連結點的虛擬路徑是 / (伺服器根目錄)</translation>
    </message>
    <message>
        <source>the allow entry has no user name before “@”</source>
        <translation>IP准許設定在 「@」 之前沒有使用者名稱</translation>
    </message>
    <message>
        <source>the allow entry names user %1, who is not in %2</source>
        <translation>IP准許設定指定的使用者 %1 不在 %2 中</translation>
    </message>
    <message>
        <source>the file has no section [FTPD]</source>
        <translation>檔案中沒有 [FTPD] 區段</translation>
    </message>
    <message>
        <source>key %1 is missing from section [FTPD]</source>
        <translation>[FTPD] 區段缺少 %1</translation>
    </message>
    <message>
        <source>%1 is not a whole number: “%2”</source>
        <translation>%1 不是整數：「%2」</translation>
    </message>
    <message>
        <source>%1 is %2, outside %3 to %4</source>
        <translation>%1 為 %2，超出 %3 至 %4 的範圍</translation>
    </message>
    <message>
        <source>%1 is %2 bytes long; at most %3</source>
        <translation>%1 長 %2 位元組；最多 %3 位元組</translation>
    </message>
    <message>
        <source>%1 “%2” is not an IPv4 address</source>
        <translation>%1 「%2」 不是 IPv4 位址</translation>
    </message>
    <message>
        <source>%1 must be 0 or 1, not %2</source>
        <translation>%1 必須是 0 或 1，而不是 %2</translation>
    </message>
    <message>
        <source>TIMEOUT is %1: it must be 0 (off) or from 60 to 100000</source>
        <translation>TIMEOUT 為 %1：必須是 0 (關閉) 或 60 至 100000</translation>
    </message>
    <message>
        <source>%1 is empty: it must name a file</source>
        <translation>%1 是空的：必須指定一個檔案</translation>
    </message>
    <message>
        <source>SERVER_IP is empty while AUTO_CHOOSE_IP is 0: the server has no address to listen on</source>
        <translation>AUTO_CHOOSE_IP 為 0 而 SERVER_IP 是空的：伺服器沒有可接聽的位址</translation>
    </message>
    <message>
        <source>this is not a regular file</source>
        <translation>這不是一般檔案</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>檔案不存在</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>無法讀取檔案：%1</translation>
    </message>
    <message>
        <source>the line is %1 bytes long; readers take at most 511 bytes a line and split the rest off as further lines</source>
        <translation>這一行長 %1 位元組；讀取時每行最多 511 位元組，其餘部分會被當成另外的行</translation>
    </message>
    <message>
        <source>the line holds binary data (a NUL byte)</source>
        <translation>這一行含有二進位資料 (NUL 位元組)</translation>
    </message>
    <message>
        <source>standard input ended before a password was read</source>
        <translation>標準輸入在讀到密碼之前就已結束</translation>
    </message>
    <message>
        <source>cannot ask for a password: no terminal</source>
        <translation>無法詢問密碼：沒有終端機</translation>
    </message>
    <message>
        <source>no password was entered</source>
        <translation>沒有輸入密碼</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>引號括住的欄位沒有結束</translation>
    </message>
    <message>
        <source>text follows the closing quote of a field</source>
        <translation>欄位的結束引號之後還有文字</translation>
    </message>
    <message>
        <source>a quote inside a field that is not quoted</source>
        <translation>未以引號括住的欄位中含有引號</translation>
    </message>
    <message>
        <source>%1: the path is %2 bytes long; the FTP server reads paths of at most %3 bytes</source>
        <translation>%1：路徑長 %2 位元組；FTP伺服器只能讀取最多 %3 位元組的路徑</translation>
    </message>
    <message>
        <source>no %1 file in the current folder: name one with %2</source>
        <translation>目前的資料夾中沒有 %1 檔：請以 %2 指定</translation>
    </message>
    <message>
        <source>the current folder holds %1 %2 files: choose one with %3</source>
        <translation>目前的資料夾中有 %1 個 %2 檔：請以 %3 選擇其中一個</translation>
    </message>
    <message>
        <source>--server-ip: “%1” is not an IPv4 address</source>
        <translation>--server-ip：「%1」 不是 IPv4 位址</translation>
    </message>
    <message>
        <source>%1 is not an address of this host</source>
        <translation>%1 不是本機的位址</translation>
    </message>
    <message>
        <source>--ip-check-mode: “%1” is not none, before-login or after-login</source>
        <translation>--ip-check-mode：「%1」 不是 none、before-login 或 after-login</translation>
    </message>
    <message>
        <source>the current folder holds %1 *.user files: choose one with --users-file</source>
        <translation>目前的資料夾中有 %1 個 *.user 檔：請以 --users-file 選擇其中一個</translation>
    </message>
    <message>
        <source>--mount: “%1” is not PHYSICAL|VIRTUAL[|OWNER|GROUP|DIGITS|r or n]</source>
        <translation>--mount：「%1」 不是 實體目錄|虛擬路徑[|擁有者|群組|權限數字|r 或 n]</translation>
    </message>
    <message>
        <source>--mount: “%1” is not three digits from 0 to 7</source>
        <translation>--mount：「%1」 不是三個 0 至 7 的數字</translation>
    </message>
    <message>
        <source>--mount: the inherit flag “%1” is neither r nor n</source>
        <translation>--mount：繼承設定 「%1」 既不是 r 也不是 n</translation>
    </message>
    <message>
        <source>the virtual file system editor cannot start</source>
        <translation>無法啟動虛擬檔案系統編輯器</translation>
    </message>
    <message>
        <source>“%1” is not a group of %2</source>
        <translation>「%1」 不是 %2 中的群組</translation>
    </message>
    <message>
        <source>“%1” is not a user of %2</source>
        <translation>「%1」 不是 %2 中的使用者</translation>
    </message>
    <message>
        <source>--mount “%1” was refused</source>
        <translation>--mount 「%1」 被拒絕</translation>
    </message>
    <message>
        <source>the virtual file system editor cannot hand over its list</source>
        <translation>虛擬檔案系統編輯器無法交出連結點清單</translation>
    </message>
    <message>
        <source>server %1 designed:
</source>
        <translation>已完成伺服器 %1 的設計：
</translation>
    </message>
    <message>
        <source>  definition file %1
</source>
        <translation>  伺服器主設定檔 %1
</translation>
    </message>
    <message>
        <source>  virtual file system file %1
</source>
        <translation>  虛擬檔案系統設定檔 %1
</translation>
    </message>
    <message>
        <source>  users file %1
</source>
        <translation>  使用者與群組設定檔 %1
</translation>
    </message>
    <message>
        <source>  IP allowing file %1
</source>
        <translation>  IP連線許可設定檔 %1
</translation>
    </message>
    <message>
        <source>  start-up entry in %1
</source>
        <translation>  啟動項目寫入 %1
</translation>
    </message>
    <message>
        <source>the current folder cannot be read: %1</source>
        <translation>無法讀取目前的資料夾：%1</translation>
    </message>
    <message>
        <source>Design a server as the wizard&apos;s five pages do, with their defaults, checks and messages, and write what Finish writes</source>
        <translation>依照精靈五個頁面的預設值、檢查與訊息設計伺服器，並寫入與「完成」相同的檔案</translation>
    </message>
    <message>
        <source>Basic options (page 1)</source>
        <translation>基本選項 (第 1 頁)</translation>
    </message>
    <message>
        <source>More options (page 2)</source>
        <translation>進階選項 (第 2 頁)</translation>
    </message>
    <message>
        <source>Files (pages 3 to 5)</source>
        <translation>檔案 (第 3 至 5 頁)</translation>
    </message>
    <message>
        <source>Server name, at most 32 characters (default SorrelFTPD32)</source>
        <translation>伺服器名稱，最多 32 個字元 (預設 SorrelFTPD32)</translation>
    </message>
    <message>
        <source>Listening port (default 21)</source>
        <translation>埠號 (預設 21)</translation>
    </message>
    <message>
        <source>Server address (default: the address of this host the page selects)</source>
        <translation>伺服器 IP (預設：頁面所選的本機位址)</translation>
    </message>
    <message>
        <source>Choose the address automatically (default on)</source>
        <translation>自動選擇 IP (預設開啟)</translation>
    </message>
    <message>
        <source>Allow anonymous users (default on)</source>
        <translation>允許匿名連線 (預設開啟)</translation>
    </message>
    <message>
        <source>Limit anonymous connections (default on)</source>
        <translation>限制同時匿名連線數 (預設開啟)</translation>
    </message>
    <message>
        <source>Most anonymous connections, 1 to 65535 (default 16)</source>
        <translation>同時匿名連線使用者上限，1 至 65535 (預設 16)</translation>
    </message>
    <message>
        <source>Limit normal connections (default on)</source>
        <translation>限制同時一般使用者連線數 (預設開啟)</translation>
    </message>
    <message>
        <source>Most normal connections, 1 to 65535 (default 32)</source>
        <translation>同時一般使用者連線上限，1 至 65535 (預設 32)</translation>
    </message>
    <message>
        <source>Limit connections from one address (default on)</source>
        <translation>限制來自同一個IP的連線數 (預設開啟)</translation>
    </message>
    <message>
        <source>Most connections from one address, 1 to 65535 (default 2)</source>
        <translation>來自同一個IP的連線上限，1 至 65535 (預設 2)</translation>
    </message>
    <message>
        <source>Check client addresses: none, before-login or after-login (default none)</source>
        <translation>檢查連線使用者IP：none、before-login 或 after-login (預設 none)</translation>
    </message>
    <message>
        <source>Check the address of passive data connections (default off)</source>
        <translation>檢查DATA連線IP範圍 (預設關閉)</translation>
    </message>
    <message>
        <source>Rotate local addresses for passive connections (default off)</source>
        <translation>在多個IP中自動選擇不同IP來給DATA連線 (預設關閉)</translation>
    </message>
    <message>
        <source>Restrict passive data ports to a range (default off)</source>
        <translation>DATA連線使用指定的埠號範圍 (預設關閉)</translation>
    </message>
    <message>
        <source>First passive port (default 200; kept only with the range on)</source>
        <translation>DATA連線埠號起點 (預設 200；只在啟用範圍時保存)</translation>
    </message>
    <message>
        <source>Last passive port (default 500; kept only with the range on)</source>
        <translation>DATA連線埠號終點 (預設 500；只在啟用範圍時保存)</translation>
    </message>
    <message>
        <source>Disconnect idle users (default on)</source>
        <translation>切斷閒置的使用者連線 (預設開啟)</translation>
    </message>
    <message>
        <source>Idle seconds, 60 to 100000 (default 600; kept only with --timeout)</source>
        <translation>閒置秒數，60 至 100000 (預設 600；只在 --timeout 時保存)</translation>
    </message>
    <message>
        <source>Definition file (default: NAME.ftpd in the current folder); other sections and keys of an existing file stay</source>
        <translation>伺服器主設定檔 (預設：目前資料夾中的 名稱.ftpd)；既有檔案的其他區段與設定保留不變</translation>
    </message>
    <message>
        <source>Virtual file system file (default: NAME.vfs in the current folder)</source>
        <translation>虛擬檔案系統設定檔 (預設：目前資料夾中的 名稱.vfs)</translation>
    </message>
    <message>
        <source>Users file (default: the one *.user file of the current folder, else default.user there); its users are written back</source>
        <translation>使用者與群組設定檔 (預設：目前資料夾中唯一的 *.user 檔，否則為該處的 default.user)；其中的使用者會被寫回</translation>
    </message>
    <message>
        <source>IP allowing file the definition names (default: default.allow in the current folder)</source>
        <translation>主設定檔所指定的IP連線許可設定檔 (預設：目前資料夾中的 default.allow)</translation>
    </message>
    <message>
        <source>A mount point PHYSICAL|VIRTUAL[|OWNER|GROUP|DIGITS|r or n], repeatable; without any, the root directory is mounted at / with 754</source>
        <translation>連結點 實體目錄|虛擬路徑[|擁有者|群組|權限數字|r 或 n]，可重複指定；若未指定，根目錄以 754 連結到 /</translation>
    </message>
    <message>
        <source>Add the server to the start-up list ftpharbor.startup (default on)</source>
        <translation>啟動主程式時一併啟動本伺服器 (寫入 ftpharbor.startup，預設開啟)</translation>
    </message>
    <message>
        <source>With --mount, the editor&apos;s own root line (755, the first user and group of the users file) stays unless a --mount names the virtual path /.</source>
        <translation>使用 --mount 時，除非某個 --mount 指定虛擬路徑 /，否則保留編輯器自己的根目錄連結點 (755，使用者與群組設定檔中的第一個使用者與群組)。</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>用法</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>SUBCOMMAND</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>SUBCOMMANDS</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>REQUIRED</source>
        <translation>必填</translation>
    </message>
    <message>
        <source>Positionals</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Needs</source>
        <translation>需要</translation>
    </message>
    <message>
        <source>Excludes</source>
        <translation>不可與下列並用</translation>
    </message>
    <message>
        <source>Env</source>
        <translation>環境變數</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>Run with --help for more information.</source>
        <translation>請加上 --help 查看說明。</translation>
    </message>
    <message>
        <source>Designs and edits the FTP server&apos;s definition, virtual file system, users and IP allowing files from the command line.</source>
        <translation>從命令列設計與編輯FTP伺服器的主設定檔、虛擬檔案系統設定檔、使用者與群組設定檔及IP准許設定檔。</translation>
    </message>
    <message>
        <source>Print this help and exit</source>
        <translation>顯示本說明後結束</translation>
    </message>
    <message>
        <source>Print the version and exit</source>
        <translation>顯示版本後結束</translation>
    </message>
    <message>
        <source>Run “ftpdconf COMMAND --help” for the options of a command.</source>
        <translation>執行 「ftpdconf 指令 --help」 可查看該指令的選項。</translation>
    </message>
    <message>
        <source>user %1 replaced in %2
</source>
        <translation>已在 %2 中取代使用者 %1
</translation>
    </message>
    <message>
        <source>user %1 added to %2
</source>
        <translation>已將使用者 %1 新增至 %2
</translation>
    </message>
    <message>
        <source>user %1 updated in %2
</source>
        <translation>已更新 %2 中的使用者 %1
</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名稱：</translation>
    </message>
    <message>
        <source>level:</source>
        <translation>等級：</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>密碼：</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(空白)</translation>
    </message>
    <message>
        <source>(set)</source>
        <translation>(已設定)</translation>
    </message>
    <message>
        <source>group:</source>
        <translation>群組：</translation>
    </message>
    <message>
        <source>account allowed:</source>
        <translation>許可 FTP 帳號：</translation>
    </message>
    <message>
        <source>download limit:</source>
        <translation>下傳限速：</translation>
    </message>
    <message>
        <source>upload limit:</source>
        <translation>上傳限速：</translation>
    </message>
    <message>
        <source>ratio:</source>
        <translation>上下傳比例：</translation>
    </message>
    <message>
        <source>maximum logins:</source>
        <translation>最大同時連線：</translation>
    </message>
    <message>
        <source>IP checking:</source>
        <translation>IP檢查：</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>on</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>downloaded:</source>
        <translation>已下傳：</translation>
    </message>
    <message>
        <source>uploaded:</source>
        <translation>已上傳：</translation>
    </message>
    <message>
        <source>note:</source>
        <translation>註解：</translation>
    </message>
    <message>
        <source>language:</source>
        <translation>語言：</translation>
    </message>
    <message>
        <source>allowed addresses:</source>
        <translation>准許IP：</translation>
    </message>
    <message>
        <source>(account refused)</source>
        <translation>(帳號不許可)</translation>
    </message>
    <message>
        <source>Add, change, delete, show, list, import and export the users of a users and groups file</source>
        <translation>新增、修改、刪除、顯示、列出、匯入及匯出使用者與群組設定檔中的使用者</translation>
    </message>
    <message>
        <source>The user name</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Change the given fields of an existing user; the others stay</source>
        <translation>修改既有使用者的指定欄位；其他欄位不變</translation>
    </message>
    <message>
        <source>Show a user&apos;s fields and allowed addresses</source>
        <translation>顯示使用者的各欄位與准許連線的位址</translation>
    </message>
    <message>
        <source>Show the password too (it is stored in plain text)</source>
        <translation>一併顯示密碼 (密碼以明文儲存)</translation>
    </message>
    <message>
        <source>List the users, sorted ignoring letter case, with group and level</source>
        <translation>列出使用者 (依字母排序，不分大小寫) 及其群組與等級</translation>
    </message>
    <message>
        <source>row %1 (line %2): %3</source>
        <translation>第 %1 列 (第 %2 行)：%3</translation>
    </message>
    <message>
        <source>level “%1” is not 0 to 4, root, super, normal, guest or none</source>
        <translation>等級 「%1」 不是 0 至 4、root、super、normal、guest 或 none</translation>
    </message>
    <message>
        <source>language “%1” is not default, eng, cht, jpn or empty</source>
        <translation>語言 「%1」 不是 default、eng、cht、jpn 或空白</translation>
    </message>
    <message>
        <source>%1 must be 0 or 1, not “%2”</source>
        <translation>%1 必須是 0 或 1，而不是 「%2」</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>標準輸入</translation>
    </message>
    <message>
        <source>%1 holds no header row</source>
        <translation>%1 沒有欄位名稱列</translation>
    </message>
    <message>
        <source>%1: row 1 (line 1): %2</source>
        <translation>%1：第 1 列 (第 1 行)：%2</translation>
    </message>
    <message>
        <source>%1: row 1: “%2” is not a field of a user record, or it is named twice</source>
        <translation>%1：第 1 列：「%2」 不是使用者資料的欄位，或是重複出現</translation>
    </message>
    <message>
        <source>%1: row 1: the field “%2” is missing</source>
        <translation>%1：第 1 列：缺少欄位 「%2」</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1: row %2 (line %3): %4</source>
        <translation>%1：第 %2 列 (第 %3 行)：%4</translation>
    </message>
    <message>
        <source>%1 users imported into %2
</source>
        <translation>已將 %1 位使用者匯入 %2
</translation>
    </message>
    <message>
        <source>Write the users as CSV, one header row naming the 14 fields; passwords are left out unless asked for</source>
        <translation>以 CSV 格式輸出使用者，第一列為 14 個欄位名稱；除非指定，否則不輸出密碼</translation>
    </message>
    <message>
        <source>Write to this file instead of standard output</source>
        <translation>寫入此檔案，而不是標準輸出</translation>
    </message>
    <message>
        <source>Include the passwords (plain text; an output file is made readable by its owner only)</source>
        <translation>包含密碼 (明文；輸出檔只有擁有者可讀取)</translation>
    </message>
    <message>
        <source>Add or replace users from CSV by the rules of Add user; the first bad row stops the import and nothing is written</source>
        <translation>依新增使用者的規則從 CSV 新增或取代使用者；遇到第一個錯誤列即停止，不寫入任何資料</translation>
    </message>
    <message>
        <source>The CSV file, or - for standard input</source>
        <translation>CSV 檔，或以 - 代表標準輸入</translation>
    </message>
    <message>
        <source>Level: root, super, normal, guest or none</source>
        <translation>等級：root、super、normal、guest 或 none</translation>
    </message>
    <message>
        <source>Language: default, eng, cht, jpn or none (new users: default)</source>
        <translation>語言：default、eng、cht、jpn 或 none (新使用者：default)</translation>
    </message>
    <message>
        <source>Group name (a new group is made by naming it)</source>
        <translation>群組名稱 (指定新名稱即建立新群組)</translation>
    </message>
    <message>
        <source>A free comment</source>
        <translation>註解</translation>
    </message>
    <message>
        <source>Allow or refuse the FTP account (new users: allowed)</source>
        <translation>許可或拒絕 FTP 帳號 (新使用者：許可)</translation>
    </message>
    <message>
        <source>Download speed limit in kb/s; 0: no limit</source>
        <translation>下傳限速 (kb/s)；0：不限速</translation>
    </message>
    <message>
        <source>Upload speed limit in kb/s; 0: no limit</source>
        <translation>上傳限速 (kb/s)；0：不限速</translation>
    </message>
    <message>
        <source>Upload/download ratio 1:N (N kb down per kb up); 0: no ratio</source>
        <translation>上下傳比例 1:N (每上傳 1kb 可下傳 N kb)；0：不限制</translation>
    </message>
    <message>
        <source>Most simultaneous logins; 0: no limit</source>
        <translation>最大同時連線數；0：不限制</translation>
    </message>
    <message>
        <source>Switch IP checking off or on for this user (new users: on)</source>
        <translation>關閉或開啟此使用者的IP檢查 (新使用者：開啟)</translation>
    </message>
    <message>
        <source>Kilobytes downloaded so far</source>
        <translation>已下傳的 kb 數</translation>
    </message>
    <message>
        <source>Kilobytes uploaded so far</source>
        <translation>已上傳的 kb 數</translation>
    </message>
    <message>
        <source>Read the password from the first line of standard input</source>
        <translation>從標準輸入的第一行讀取密碼</translation>
    </message>
    <message>
        <source>Ask for the password on the terminal, without echo</source>
        <translation>在終端機上詢問密碼，不顯示輸入</translation>
    </message>
    <message>
        <source>Set an empty password</source>
        <translation>設定空白密碼</translation>
    </message>
    <message>
        <source>--level: “%1” is not root, super, normal, guest or none</source>
        <translation>--level：「%1」 不是 root、super、normal、guest 或 none</translation>
    </message>
    <message>
        <source>--language: “%1” is not default, eng, cht, jpn or none</source>
        <translation>--language：「%1」 不是 default、eng、cht、jpn 或 none</translation>
    </message>
    <message>
        <source>no password given: use --password-stdin, --ask-password or --no-password</source>
        <translation>沒有提供密碼：請使用 --password-stdin、--ask-password 或 --no-password</translation>
    </message>
    <message>
        <source>Password for %1: </source>
        <translation>%1 的密碼：</translation>
    </message>
    <message>
        <source>The same password again: </source>
        <translation>再輸入一次密碼：</translation>
    </message>
    <message>
        <source>the two passwords differ; nothing was changed</source>
        <translation>兩次輸入的密碼不同；沒有任何變更</translation>
    </message>
    <message>
        <source>the users file cannot be used</source>
        <translation>無法使用使用者與群組設定檔</translation>
    </message>
    <message>
        <source>there is no user %1 in %2</source>
        <translation>%2 中沒有使用者 %1</translation>
    </message>
    <message>
        <source>The virtual file system file (*.vfs); by default the one *.vfs file of the current folder</source>
        <translation>虛擬檔案系統設定檔 (*.vfs)；預設為目前資料夾中唯一的 *.vfs 檔</translation>
    </message>
    <message>
        <source>The users and groups file whose users and groups may own mount points; by default the one *.user file of the current folder</source>
        <translation>提供目錄擁有者與群組的使用者與群組設定檔；預設為目前資料夾中唯一的 *.user 檔</translation>
    </message>
    <message>
        <source>Use no users file: any owner name is taken as given</source>
        <translation>不使用使用者與群組設定檔：擁有者名稱照原樣採用</translation>
    </message>
    <message>
        <source>the files cannot be opened; nothing was changed</source>
        <translation>無法開啟檔案；沒有任何變更</translation>
    </message>
    <message>
        <source>no mount line has the virtual path %1 in %2</source>
        <translation>%2 中沒有虛擬路徑為 %1 的連結點</translation>
    </message>
    <message>
        <source>--permissions: “%1” is not three digits from 0 to 7 (owner, same group, other groups; read 4 + write 2 + delete 1)</source>
        <translation>--permissions：「%1」 不是三個 0 至 7 的數字 (擁有者、同群組、其它群組；讀取 4 + 寫入 2 + 刪除 1)</translation>
    </message>
    <message>
        <source>Owner user; default: none</source>
        <translation>目錄擁有者；預設：無</translation>
    </message>
    <message>
        <source>Owner group; default: none</source>
        <translation>目錄擁有群組；預設：無</translation>
    </message>
    <message>
        <source>Three digits for owner, same group and other groups: read 4 + write 2 + delete 1</source>
        <translation>擁有者、同群組、其它群組的三個權限數字：讀取 4 + 寫入 2 + 刪除 1</translation>
    </message>
    <message>
        <source>Three digits for owner, same group and other groups: read 4 + write 2 + delete 1 (default 754)</source>
        <translation>擁有者、同群組、其它群組的三個權限數字：讀取 4 + 寫入 2 + 刪除 1 (預設 754)</translation>
    </message>
    <message>
        <source>Whether the folders below inherit the permissions</source>
        <translation>子目錄是否繼承本權限設定</translation>
    </message>
    <message>
        <source>Whether the folders below inherit the permissions (default: they do)</source>
        <translation>子目錄是否繼承本權限設定 (預設：繼承)</translation>
    </message>
    <message>
        <source>mount point %1 added to %2
</source>
        <translation>已將連結點 %1 新增至 %2
</translation>
    </message>
    <message>
        <source>mount point %1 updated in %2
</source>
        <translation>已更新 %2 中的連結點 %1
</translation>
    </message>
    <message>
        <source>mount point %1 deleted from %2
</source>
        <translation>已從 %2 刪除連結點 %1
</translation>
    </message>
    <message>
        <source>(folder missing)</source>
        <translation>(目錄不存在)</translation>
    </message>
    <message>
        <source>vfs access needs the users file to know the user&apos;s group: name it with --users-file</source>
        <translation>vfs access 需要使用者與群組設定檔才能得知使用者的群組：請以 --users-file 指定</translation>
    </message>
    <message>
        <source>%1 at %2: read %3, write %4, delete %5
</source>
        <translation>%1 在 %2：讀取 %3，寫入 %4，刪除 %5
</translation>
    </message>
    <message>
        <source>  No mount line covers this path: the server shows nothing there.
</source>
        <translation>  沒有任何連結點涵蓋此路徑：伺服器在此不顯示任何內容。
</translation>
    </message>
    <message>
        <source>  Decided by the mount line “%1” (mount point %2, folder %3).
</source>
        <translation>  由連結點 「%1」 決定 (連結點 %2，目錄 %3)。
</translation>
    </message>
    <message>
        <source>  %1 owns the mount point: the first digit of %2 counts.
</source>
        <translation>  %1 是目錄擁有者：採用 %2 的第一個數字。
</translation>
    </message>
    <message>
        <source>  %1 is in the owner group %2: the second digit of %3 counts.
</source>
        <translation>  %1 屬於目錄擁有群組 %2：採用 %3 的第二個數字。
</translation>
    </message>
    <message>
        <source>  %1 is neither the owner (%2) nor in the owner group (%3): the third digit of %4 counts.
</source>
        <translation>  %1 既不是目錄擁有者 (%2)，也不屬於目錄擁有群組 (%3)：採用 %4 的第三個數字。
</translation>
    </message>
    <message>
        <source>  The path is the mount point itself.
</source>
        <translation>  此路徑就是連結點本身。
</translation>
    </message>
    <message>
        <source>  The path lies below the mount point and inherits its permissions (inherit flag r).
</source>
        <translation>  此路徑位於連結點之下，繼承其權限 (繼承設定 r)。
</translation>
    </message>
    <message>
        <source>  The path lies below the mount point, which does not pass its permissions on (inherit flag n): nothing is granted.
</source>
        <translation>  此路徑位於連結點之下，而該連結點不讓子目錄繼承權限 (繼承設定 n)：沒有任何權限。
</translation>
    </message>
    <message>
        <source>  The permission field “%1” cannot be read: nothing is granted.
</source>
        <translation>  無法讀取權限欄位 「%1」：沒有任何權限。
</translation>
    </message>
    <message>
        <source>Add, change, delete and list the mount points of a virtual file system file, and tell what a user may do at a path</source>
        <translation>新增、修改、刪除及列出虛擬檔案系統設定檔中的連結點，並說明使用者在某路徑上的權限</translation>
    </message>
    <message>
        <source>Add a mount point</source>
        <translation>新增連結點</translation>
    </message>
    <message>
        <source>The local folder (it must exist)</source>
        <translation>本機目錄 (必須存在)</translation>
    </message>
    <message>
        <source>Where clients see it, beginning with /</source>
        <translation>使用者看到的位置，以 / 開頭</translation>
    </message>
    <message>
        <source>Change the mount point at a virtual path; unnamed fields stay</source>
        <translation>修改某虛擬路徑的連結點；未指定的欄位不變</translation>
    </message>
    <message>
        <source>The virtual path of the mount line to change</source>
        <translation>要修改的連結點的虛擬路徑</translation>
    </message>
    <message>
        <source>A new local folder</source>
        <translation>新的本機目錄</translation>
    </message>
    <message>
        <source>A new virtual path (not for the root /)</source>
        <translation>新的虛擬路徑 (根目錄 / 不可變更)</translation>
    </message>
    <message>
        <source>Delete the mount point at a virtual path (not the root /)</source>
        <translation>刪除某虛擬路徑的連結點 (根目錄 / 除外)</translation>
    </message>
    <message>
        <source>The virtual path of the mount line to delete</source>
        <translation>要刪除的連結點的虛擬路徑</translation>
    </message>
    <message>
        <source>List the mount lines, sorted ignoring letter case as the editor shows them</source>
        <translation>列出連結點 (依字母排序，不分大小寫，與編輯器相同)</translation>
    </message>
    <message>
        <source>Tell whether a user may read, write and delete at a virtual path, and why</source>
        <translation>說明使用者在某虛擬路徑上能否讀取、寫入及刪除，以及原因</translation>
    </message>
    <message>
        <source>A path as a client names it</source>
        <translation>使用者所指定的路徑</translation>
    </message>
    <message>
        <source>Subcommands</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>user %1 is also on line %2; readers take the record on line %2</source>
        <translation>使用者 %1 也在第 %2 行；讀取時採用第 %2 行的記錄</translation>
    </message>
    <message>
        <source>the virtual path %1 is also on line %2; readers take the mount line on line %2</source>
        <translation>虛擬路徑 %1 也在第 %2 行；讀取時採用第 %2 行的連結點設定行</translation>
    </message>
    <message>
        <source>the file does not exist, so no client address is allowed: with IPCHK %1 only users whose IP checking is disabled can log in</source>
        <translation>檔案不存在，因此不允許任何用戶端位址：IPCHK 為 %1 時只有停用IP檢查的使用者能登入</translation>
    </message>
    <message>
        <source>Server root directory; it must exist (required, except with --from: the folder of its / mount point)</source>
        <translation>伺服器根目錄；必須存在 (必填，使用 --from 時預設為其 / 連結點的實體目錄)</translation>
    </message>
    <message>
        <source>Start from this existing definition file: every option not given keeps its value there, and the files it names (mount points, users, allowed addresses) are kept and written back; without --definition-file the file itself is updated</source>
        <translation>從這個現有的伺服器主設定檔開始：未指定的選項都保留檔案中的值，它所指定的檔案 (連結點、使用者、允許連線的位址) 也會保留並寫回；未指定 --definition-file 時就更新這個檔案本身</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2)：%3</translation>
    </message>
    <message>
        <source>The server definition (*.ftpd) whose users, allow and virtual file system files are meant</source>
        <translation>伺服器主設定檔 (*.ftpd)，使用其指定的使用者、IP連線許可與虛擬檔案系統設定檔</translation>
    </message>
    <message>
        <source>The users and groups file (*.user); by default the definition&apos;s, else the one *.user file of the current folder</source>
        <translation>使用者與群組設定檔 (*.user)；預設為主設定檔所指定的，否則為目前目錄中唯一的 *.user 檔</translation>
    </message>
    <message>
        <source>The IP allowing file (*.allow); by default the definition&apos;s, else the one *.allow file of the current folder</source>
        <translation>IP連線許可設定檔 (*.allow)；預設為主設定檔所指定的，否則為目前目錄中唯一的 *.allow 檔</translation>
    </message>
    <message>
        <source>The virtual file system file (*.vfs); by default the definition&apos;s, else the one *.vfs file of the current folder</source>
        <translation>虛擬檔案系統設定檔 (*.vfs)；預設為主設定檔所指定的，否則為目前目錄中唯一的 *.vfs 檔</translation>
    </message>
    <message>
        <source>no IP allowing file was named or found alone here: its entries were not looked at</source>
        <translation>未指定 IP連線許可設定檔，目前目錄中也沒有唯一的一個：未檢查其中的項目</translation>
    </message>
    <message>
        <source>no virtual file system file was named or found alone here: its mount points were not looked at</source>
        <translation>未指定虛擬檔案系統設定檔，目前目錄中也沒有唯一的一個：未檢查其中的連結點</translation>
    </message>
    <message>
        <source>%1 has no user %2</source>
        <translation>%1 中沒有使用者 %2</translation>
    </message>
    <message>
        <source>group %1: %2 members, %3 mount points
</source>
        <translation>群組 %1：%2 個成員，%3 個連結點
</translation>
    </message>
    <message>
        <source>user %1: %2 allow entries, %3 mount points
</source>
        <translation>使用者 %1：%2 個IP准許設定，%3 個連結點
</translation>
    </message>
    <message>
        <source>the allow entries of %1 were put back into %2</source>
        <translation>%1 的IP准許設定已放回 %2</translation>
    </message>
    <message>
        <source>user %1 deleted from %2
</source>
        <translation>已從 %2 刪除使用者 %1
</translation>
    </message>
    <message>
        <source>%1 allow entries removed from %2
</source>
        <translation>已從 %2 移除 %1 個IP准許設定
</translation>
    </message>
    <message>
        <source>%1 allow entries in %2 still name %3; --with-addresses removes them
</source>
        <translation>%2 中仍有 %1 個IP准許設定指定 %3；使用 --with-addresses 可一併移除
</translation>
    </message>
    <message>
        <source>%1 mount points in %2 are still owned by %3
</source>
        <translation>%2 中仍有 %1 個連結點的擁有者是 %3
</translation>
    </message>
    <message>
        <source>Delete a user, and say how many allow entries and mount points still name it</source>
        <translation>刪除使用者，並說明還有多少IP准許設定與連結點指定該使用者</translation>
    </message>
    <message>
        <source>Remove the user&apos;s entries from the IP allowing file too</source>
        <translation>一併移除IP連線許可設定檔中該使用者的項目</translation>
    </message>
    <message>
        <source>Rename a user, carrying its allow entries and the mount points it owns along</source>
        <translation>重新命名使用者，其IP准許設定與擁有的連結點一併更改</translation>
    </message>
    <message>
        <source>The user&apos;s name now</source>
        <translation>使用者目前的名稱</translation>
    </message>
    <message>
        <source>The new name</source>
        <translation>新的名稱</translation>
    </message>
    <message>
        <source>Every file is prepared before any is written; the virtual file system file is written first, the IP allowing file next, the users file last. When a write fails, the files already written are put back.</source>
        <translation>所有檔案都先準備好才開始寫入；先寫虛擬檔案系統設定檔，再寫IP連線許可設定檔，最後寫使用者與群組設定檔。若有一個檔案寫入失敗，已寫入的檔案會還原。</translation>
    </message>
    <message>
        <source>List every record, allow entry and mount point that names a user (or, with --group, a group)</source>
        <translation>列出指定某使用者 (或使用 --group 時指定某群組) 的每一筆記錄、IP准許設定與連結點</translation>
    </message>
    <message>
        <source>The user name, or the group name</source>
        <translation>使用者名稱或群組名稱</translation>
    </message>
    <message>
        <source>NAME is a group: list its members and the mount points it owns</source>
        <translation>NAME 是群組：列出其成員與其擁有的連結點</translation>
    </message>
    <message>
        <source>the user %1 is named again (first in row %2); nothing was written</source>
        <translation>使用者 %1 重複出現 (第一次在第 %2 列)；未寫入任何檔案</translation>
    </message>
    <message>
        <source>%1 users would be imported into %2; nothing was written (--dry-run)
</source>
        <translation>將匯入 %1 位使用者到 %2；未寫入任何檔案 (--dry-run)
</translation>
    </message>
    <message>
        <source>Check every row and say how many users would be imported, writing nothing</source>
        <translation>檢查每一列並說明將匯入多少位使用者，不寫入任何檔案</translation>
    </message>
    <message>
        <source>line %1 of “%2” would be %3 bytes long with the new name, more than the %4 bytes a line can hold; nothing was changed</source>
        <translation>「%2」 第 %1 行改用新名稱後將有 %3 個位元組，超過一行可容納的 %4 個位元組；未做任何變更</translation>
    </message>
    <message>
        <source>the old and the new name are the same</source>
        <translation>舊名稱與新名稱相同</translation>
    </message>
    <message>
        <source>%1 has a user named %2 already; nothing was changed</source>
        <translation>%1 中已有名為 %2 的使用者；未做任何變更</translation>
    </message>
    <message>
        <source>Nothing was changed: the files written before were put back.</source>
        <translation>未做任何變更：先前已寫入的檔案都已還原。</translation>
    </message>
    <message>
        <source>These files already carry the new name and could not be put back: %1</source>
        <translation>下列檔案已改用新名稱且無法還原：%1</translation>
    </message>
    <message>
        <source>user %1 renamed to %2 in %3; %4 allow entries and %5 mount points carried along
</source>
        <translation>已在 %3 中將使用者 %1 改名為 %2；%4 個IP准許設定與 %5 個連結點一併更改
</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>無法寫入標準輸出：%1</translation>
    </message>
    <message>
        <source>Run as root, write the users file also into a folder that other users can change (they could replace it there)</source>
        <translation>以 root 執行時，使用者檔案也寫入其他使用者可以變更的資料夾（他們可以在那裡替換它）</translation>
    </message>
    <message>
        <source>--allow-unsafe-folder writes it there all the same.</source>
        <translation>加上 --allow-unsafe-folder 仍會寫入該處。</translation>
    </message>
    <message>
        <source>the server root directory %1 does not exist</source>
        <translation>伺服器根目錄位置 %1 不存在</translation>
    </message>
    <message>
        <source>physical path %1 does not exist</source>
        <translation>實體目錄位置 %1 不存在</translation>
    </message>
    <message>
        <source>virtual path %1 is not a full virtual path: it must start from / (root directory)</source>
        <translation>虛擬路徑 %1 不是完整虛擬路徑：必須從 / 根目錄開始</translation>
    </message>
    <message>
        <source>mount point %1: no owner user given, using default (no owner; name one with --owner)</source>
        <translation>連結點 %1：未指定目錄擁有者，使用預設值 (無擁有者；可用 --owner 指定)</translation>
    </message>
    <message>
        <source>mount point %1: no owner group given, using default (no group; name one with --group)</source>
        <translation>連結點 %1：未指定目錄擁有群組，使用預設值 (無群組；可用 --group 指定)</translation>
    </message>
    <message>
        <source>virtual path %1 is mounted twice: give each virtual path one --mount</source>
        <translation>虛擬路徑 %1 連結了兩次：每個虛擬路徑只能有一個 --mount</translation>
    </message>
    <message>
        <source>virtual path %1 already exists in %2: delete it first with “ftpdconf vfs delete %1”, or change it with “ftpdconf vfs update %1”</source>
        <translation>虛擬路徑 %1 已經存在於 %2：請先以「ftpdconf vfs delete %1」刪除，或以「ftpdconf vfs update %1」修改</translation>
    </message>
    <message>
        <source>“%1” is not an option of %2: did you mean “%3”?</source>
        <translation>「%1」不是 %2 的選項：您是指「%3」嗎？</translation>
    </message>
    <message>
        <source>“%1” is not a command of %2: did you mean “%3”?</source>
        <translation>「%1」不是 %2 的指令：您是指「%3」嗎？</translation>
    </message>
    <message>
        <source>Owner user; default: none, written as “default”, with a warning that none was given</source>
        <translation>目錄擁有者；預設：無，寫成「default」，並警告未指定</translation>
    </message>
    <message>
        <source>Owner group; default: none, written as “default”, with a warning that none was given</source>
        <translation>目錄擁有群組；預設：無，寫成「default」，並警告未指定</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Changing commands: check every rule and say which files would change, writing nothing</source>
        <translation>變更類命令：檢查每一條規則並說明哪些檔案會變更，不寫入任何檔案</translation>
    </message>
    <message>
        <source>Changing commands: show what changes (or would change) in each file as a unified diff, passwords as ***</source>
        <translation>變更類命令：以 unified diff 顯示每個檔案變更（或將變更）的內容，密碼顯示為 ***</translation>
    </message>
    <message>
        <source>With --diff: show the passwords of the users file</source>
        <translation>搭配 --diff：顯示使用者檔案中的密碼</translation>
    </message>
    <message>
        <source>Changing commands: print a JSON summary of the files changed</source>
        <translation>變更類命令：以 JSON 列出變更的檔案摘要</translation>
    </message>
    <message>
        <source>nothing to change in %1
</source>
        <translation>%1 無須變更
</translation>
    </message>
    <message>
        <source>%1 would change
</source>
        <translation>%1 將會變更
</translation>
    </message>
    <message>
        <source>%1 exists already: --from %1 changes only what is given, --replace designs it anew</source>
        <translation>%1 已存在：--from %1 只變更指定的項目，--replace 會重新設計</translation>
    </message>
    <message>
        <source>%1 names %2, outside its own folder; --here takes the files of its own folder instead</source>
        <translation>%1 指向其資料夾以外的 %2；--here 會改用其所在資料夾中的檔案</translation>
    </message>
    <message>
        <source>With --from: take the data files from the definition&apos;s own folder (by name, else the one file of each kind there) and write those paths into it; for a folder copied from a template</source>
        <translation>搭配 --from：改用定義檔所在資料夾中的資料檔（依名稱，否則取該處唯一的同類檔案），並將這些路徑寫入定義檔；適用於從範本複製的資料夾</translation>
    </message>
    <message>
        <source>Without --from: design anew over an existing definition file (without it, an existing one is refused with exit status 3)</source>
        <translation>未搭配 --from 時：覆寫既有的定義檔重新設計（未指定時，既有的定義檔會被拒絕，結束狀態為 3）</translation>
    </message>
    <message>
        <source>user %1 exists already in %2: “ftpdconf user update %1” changes its fields, --replace replaces the whole record</source>
        <translation>使用者 %1 已存在於 %2：「ftpdconf user update %1」可變更其欄位，--replace 會取代整筆記錄</translation>
    </message>
    <message>
        <source>Replace a user of that name, every field as given or as Add user sets it (without it, an existing user is refused with exit status 3)</source>
        <translation>取代同名的使用者，每個欄位依指定值或新增使用者的預設值（未指定時，既有的使用者會被拒絕，結束狀態為 3）</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>警告：</translation>
    </message>
    <message>
        <source>Exit status: 0 when nothing was found or only warnings (marked “warning:”: the server accepts them, but they are most likely not what was meant), 1 with other findings, 2 on a usage error. Relative file names in the definition are taken from its folder.</source>
        <translation>結束狀態：沒有發現任何問題或只有警告時為 0 (標示為「警告：」：伺服器接受它們，但多半不是原本的用意)，有其他發現時為 1，用法錯誤時為 2。主設定檔中的相對檔名以主設定檔所在的資料夾為準。</translation>
    </message>
    <message>
        <source>user %1 has an empty password</source>
        <translation>使用者 %1 的密碼是空的</translation>
    </message>
    <message>
        <source>IPCHK is 0 in %1, so the server checks no client address and the entries of this file have no effect</source>
        <translation>%1 中的 IPCHK 為 0，伺服器不檢查任何用戶端位址，因此本檔案的項目沒有作用</translation>
    </message>
    <message>
        <source>the new user %1 has no password; give one in the password column, or import with --allow-empty-password</source>
        <translation>新使用者 %1 沒有密碼；請在 password 欄填入密碼，或以 --allow-empty-password 匯入</translation>
    </message>
    <message>
        <source>%1 fields, not %2 as the header</source>
        <translation>%1 個欄位，而不是標題列的 %2 個</translation>
    </message>
    <message>
        <source>Let a new user whose password cell is empty, or who has no password column, be created with an empty password</source>
        <translation>允許以空密碼建立密碼欄為空或沒有密碼欄的新使用者</translation>
    </message>
    <message>
        <source>The header names the fields name, level, password, group, account_allowed, download_limit, upload_limit, ratio, max_logins, ip_check_disabled, downloaded, uploaded, note and language, in any order and letter case; name is required, the others may be left out. A field left out takes the value Add user gives a new user, or keeps the value of a user the file has. An empty password keeps the password the user has; a new user with an empty password is refused unless --allow-empty-password. A byte-order mark before the header is skipped; a name given in two rows refuses the file.</source>
        <translation>標題列列出欄位 name、level、password、group、account_allowed、download_limit、upload_limit、ratio、max_logins、ip_check_disabled、downloaded、uploaded、note 與 language，順序與大小寫不拘；name 為必要欄位，其他欄位可省略。省略的欄位在新使用者取「新增使用者」給的值，在檔案中已有的使用者則保留原值。空的密碼會保留使用者原有的密碼；密碼為空的新使用者會被拒絕，除非指定 --allow-empty-password。標題列前的位元組順序記號會被略過；同一名稱出現在兩列時整個檔案會被拒絕。</translation>
    </message>
    <message>
        <source>%1 has no address %2 in %3; nothing to change
</source>
        <translation>%3 中 %1 沒有位址 %2；無須變更
</translation>
    </message>
    <message>
        <source>there is no user %1 in %2; nothing to change
</source>
        <translation>%2 中沒有使用者 %1；無須變更
</translation>
    </message>
    <message>
        <source>Add a user; a user of that name is refused unless --replace is given. The password comes from standard input or is asked for, never from the command line</source>
        <translation>新增使用者；同名的使用者已存在時拒絕，除非加上 --replace。密碼由標準輸入讀取或當場詢問，絕不從命令列取得</translation>
    </message>
    <message>
        <source>no user %1 in %3, and user %2 is there already; nothing to change
</source>
        <translation>%3 中沒有使用者 %1，而使用者 %2 已經存在；無須變更
</translation>
    </message>
    <message>
        <source>mount point %1 is in %2 already as given; nothing to change
</source>
        <translation>%2 中已有與所給相同的連結點 %1；無須變更
</translation>
    </message>
    <message>
        <source>no mount line has the virtual path %1 in %2; nothing to change
</source>
        <translation>%2 中沒有虛擬路徑為 %1 的連結點；無須變更
</translation>
    </message>
    <message>
        <source>refused as told above; nothing was written</source>
        <translation>已如上所述被拒絕；未寫入任何檔案</translation>
    </message>
    <message>
        <source>These files were written and could not be put back: %1</source>
        <translation>下列檔案已寫入且無法還原：%1</translation>
    </message>
    <message>
        <source>%1: the server is in this state already
</source>
        <translation>%1：伺服器已是此狀態
</translation>
    </message>
    <message>
        <source>%1 applied to %2 (%3 commands)
</source>
        <translation>已將 %1 套用到 %2 (%3 個命令)
</translation>
    </message>
    <message>
        <source>Bring a server to the state a YAML or JSON file describes: its settings, users, groups, addresses and mount points, by the rules of the other commands; every file is prepared before any is written</source>
        <translation>依其他命令的規則，將伺服器調整為 YAML 或 JSON 檔所描述的狀態：設定、使用者、群組、位址與連結點；所有檔案都先準備好才開始寫入</translation>
    </message>
    <message>
        <source>The state file; - for standard input</source>
        <translation>狀態檔；- 代表標準輸入</translation>
    </message>
    <message>
        <source>Users, addresses and mount points the file does not name stay, unless their list says “exclusive: true”. A second run with the same file changes nothing. See server-state.example.yaml and server-state.schema.json in the documentation.</source>
        <translation>檔案中未列出的使用者、位址與連結點保持不變，除非該清單標示「exclusive: true」。以同一個檔案再執行一次不會變更任何內容。請參閱說明文件中的 server-state.example.yaml 與 server-state.schema.json。</translation>
    </message>
    <message>
        <source>Print the state file of an existing server, which apply takes back unchanged</source>
        <translation>輸出既有伺服器的狀態檔，apply 套用它時不會變更任何內容</translation>
    </message>
    <message>
        <source>The server&apos;s definition file (*.ftpd)</source>
        <translation>伺服器的主設定檔 (*.ftpd)</translation>
    </message>
    <message>
        <source>Write the passwords (plain text) instead of “password_unchanged: true”</source>
        <translation>寫出密碼 (明文)，而不是「password_unchanged: true」</translation>
    </message>
    <message>
        <source>%1:%2: the line is not UTF-8 text, which a state file cannot hold</source>
        <translation>%1:%2：這一行不是 UTF-8 文字，狀態檔無法容納</translation>
    </message>
    <message>
        <source>%1 holds no key of section FTPD: it is not a server definition</source>
        <translation>%1 沒有 FTPD 區段的任何設定：它不是伺服器主設定檔</translation>
    </message>
    <message>
        <source>user %1 is not in %2 yet: give its “password”</source>
        <translation>使用者 %1 尚未在 %2 中：請給它「password」</translation>
    </message>
    <message>
        <source>the definition names no IP allowing file for the addresses</source>
        <translation>主設定檔未指定可存放這些位址的IP連線許可設定檔</translation>
    </message>
    <message>
        <source>%1 does not exist: give “settings” to design it</source>
        <translation>%1 不存在：請給「settings」以設計它</translation>
    </message>
    <message>
        <source>%1 names no users file</source>
        <translation>%1 未指定使用者與群組設定檔</translation>
    </message>
    <message>
        <source>%1 names no virtual file system file</source>
        <translation>%1 未指定虛擬檔案系統設定檔</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>整數</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true 或 false</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>清單</translation>
    </message>
    <message>
        <source>a mapping of keys to values</source>
        <translation>鍵與值的對應</translation>
    </message>
    <message>
        <source>the file amounts to more than %1 values (anchors and aliases count each time they are used); refused</source>
        <translation>檔案展開後超過 %1 個值 (錨點與別名每使用一次都會計算)；拒絕處理</translation>
    </message>
    <message>
        <source>“%1” must be %2</source>
        <translation>「%1」必須是%2</translation>
    </message>
    <message>
        <source>a key must be text</source>
        <translation>鍵必須是文字</translation>
    </message>
    <message>
        <source>unknown key “%1” in %2</source>
        <translation>%2 中有不明的鍵「%1」</translation>
    </message>
    <message>
        <source>; did you mean “%1”?</source>
        <translation>；您是指「%1」嗎？</translation>
    </message>
    <message>
        <source>“%1” is given twice (first on line %2)</source>
        <translation>「%1」出現了兩次 (第一次在第 %2 行)</translation>
    </message>
    <message>
        <source>“%1” is empty</source>
        <translation>「%1」是空的</translation>
    </message>
    <message>
        <source>%1 %2 does not exist</source>
        <translation>%1 %2 不存在</translation>
    </message>
    <message>
        <source>%1: more than %2 bytes, the most a state file may hold; refused</source>
        <translation>%1：超過狀態檔最多可有的 %2 位元組；拒絕處理</translation>
    </message>
    <message>
        <source>a password may not hold “:”, which separates the fields of the users file</source>
        <translation>密碼不可含有「:」，它是使用者與群組設定檔的欄位分隔字元</translation>
    </message>
    <message>
        <source>a user without “name”</source>
        <translation>使用者缺少「name」</translation>
    </message>
    <message>
        <source>give “password” or “password_unchanged”, not both</source>
        <translation>請給「password」或「password_unchanged」，不可兩者都給</translation>
    </message>
    <message>
        <source>user %1: give “password”, or “password_unchanged: true”</source>
        <translation>使用者 %1：請給「password」或「password_unchanged: true」</translation>
    </message>
    <message>
        <source>user %1 is named twice (first on line %2)</source>
        <translation>使用者 %1 出現了兩次 (第一次在第 %2 行)</translation>
    </message>
    <message>
        <source>a group without “name”</source>
        <translation>群組缺少「name」</translation>
    </message>
    <message>
        <source>user %1 is in two places: also on line %2</source>
        <translation>使用者 %1 出現在兩處：第 %2 行也有</translation>
    </message>
    <message>
        <source>user %1 is in two places: its own group on line %2 is %3</source>
        <translation>使用者 %1 出現在兩處：它在第 %2 行自己的群組是 %3</translation>
    </message>
    <message>
        <source>a mount point needs “physical” and “virtual”</source>
        <translation>連結點需要「physical」與「virtual」</translation>
    </message>
    <message>
        <source>the virtual path %1 is named twice (first on line %2)</source>
        <translation>虛擬路徑 %1 出現了兩次 (第一次在第 %2 行)</translation>
    </message>
    <message>
        <source>the file is not UTF-8 text</source>
        <translation>檔案不是 UTF-8 文字</translation>
    </message>
    <message>
        <source>not valid YAML: %1</source>
        <translation>不是有效的 YAML：%1</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是資料夾</translation>
    </message>
    <message>
        <source>“folder” is missing</source>
        <translation>缺少「folder」</translation>
    </message>
    <message>
        <source>give “definition”, or “server_name” in “settings”</source>
        <translation>請給「definition」，或在「settings」中給「server_name」</translation>
    </message>
    <message>
        <source>a second document starts here; a state file holds one</source>
        <translation>第二份文件從這裡開始；一個狀態檔只能有一份</translation>
    </message>
    <message>
        <source>the alias *%1 names no anchor before it</source>
        <translation>別名 *%1 之前沒有同名的錨點</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>巢狀超過 %1 層</translation>
    </message>
</context>
</TS>
