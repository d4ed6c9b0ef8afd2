<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ModelTr</name>
    <message>
        <source>“%1”</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>a line break</source>
        <translation>換行字元</translation>
    </message>
    <message>
        <source>The %1 contains a line break, which the virtual file system file cannot hold.</source>
        <translation>%1 含有換行字元 , 虛擬檔案系統設定檔無法儲存</translation>
    </message>
    <message>
        <source>The %1 “%2” contains “%3”, which separates the fields of the virtual file system file; please choose one without it.</source>
        <translation>%1 「%2」 含有 「%3」 , 這是虛擬檔案系統設定檔的欄位分隔字元 , 請選擇不含此字元的名稱</translation>
    </message>
    <message>
        <source>The %1 is %2 bytes long; at most %3 bytes fit.</source>
        <translation>%1 長度為 %2 位元組 , 最多只能 %3 位元組</translation>
    </message>
    <message>
        <source>The mount line would be %1 bytes long; a line of the virtual file system file holds at most %2 bytes. Please choose shorter paths.</source>
        <translation>連結點設定行長度將為 %1 位元組 , 虛擬檔案系統設定檔每行最多 %2 位元組 , 請使用較短的路徑</translation>
    </message>
    <message>
        <source>The %1 must not contain %2: the file uses it to separate its fields.</source>
        <translation>%1不可包含 %2：檔案以它分隔欄位。</translation>
    </message>
    <message>
        <source>The user name must not contain “@”: the IP allowing file uses it to separate the user name from the address.</source>
        <translation>使用者名稱不可包含 「@」：IP連線許可設定檔以它分隔使用者名稱與位址。</translation>
    </message>
    <message>
        <source>The %1 is %2 bytes long; it can hold at most %3 bytes.</source>
        <translation>%1長度為 %2 位元組，最多只能有 %3 位元組。</translation>
    </message>
    <message>
        <source>The user record would be %1 bytes long; a line of the users file holds at most %2 bytes. Please shorten the note or the password.</source>
        <translation>使用者資料將長達 %1 位元組，使用者與群組設定檔的一行最多只能有 %2 位元組。請縮短註解或密碼。</translation>
    </message>
    <message>
        <source>Please enter an unsigned integer (0 to 4294967295) for the %1.</source>
        <translation>請為%1輸入一個不帶正負號的整數 (0 到 4294967295)。</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>the server root directory can not be empty</source>
        <translation>伺服器根目錄位置不可為空</translation>
    </message>
    <message>
        <source>the server root directory does not exist</source>
        <translation>伺服器根目錄位置不存在</translation>
    </message>
    <message>
        <source>setup can not find *.user in the current working directory , please browse *.user files if you have some in other directories , otherwise please enter a new name for your user file (*.user)</source>
        <translation>設定程式無法在目前的工作目錄內找到 *.user 檔 (使用者群組設定檔) , 請選擇 *.user 檔 , 或是輸入任意檔名 , 副檔名為 .user , 設定程式才可繼續進行</translation>
    </message>
    <message>
        <source>setup can not find *.allow (IP allowing definition file) in the current working directory , please browse *.allow files if you have some in other directories , otherwise please enter a new name for your user file (*.allow)</source>
        <translation>設定程式無法在目前的工作目錄內找到 *.allow 檔 (IP連線許可設定檔) , 請選擇 *.allow 檔 , 或是輸入任意檔名 , 副檔名為 .allow , 設定程式才可繼續進行</translation>
    </message>
    <message>
        <source>your *.user file is empty , you will need to add a new user to your user file later , otherwise no one can login your FTP server</source>
        <translation>您的 user 設定檔 *.user 的內容是空的 , 設定程式將不會為您存檔 , 妳稍後仍需要新增 user , 否則使用者無法 login 您的伺服器</translation>
    </message>
    <message>
        <source>your *.allow (IP allowing file) is empty , setup will not save it for you and the IP checking is disabled</source>
        <translation>您的IP准許設定檔 *.allow 的內容是空的 , 設定程式將不會為您存檔 , 使用者的IP將不會被檢查</translation>
    </message>
    <message>
        <source>physical path can not be empty</source>
        <translation>實體目錄位置不可為空</translation>
    </message>
    <message>
        <source>physical path does not exist</source>
        <translation>實體目錄位置不存在</translation>
    </message>
    <message>
        <source>virtual path can not be empty</source>
        <translation>虛擬路徑不可為空</translation>
    </message>
    <message>
        <source>must be a full virtual path , starting from / ( root directory )</source>
        <translation>虛擬路徑必須是完整虛擬路徑 , 從 / 根目錄開始</translation>
    </message>
    <message>
        <source>empty directory owner , using default</source>
        <translation>目錄擁有者為空白 , 使用預設值</translation>
    </message>
    <message>
        <source>empty directory owner group , using default</source>
        <translation>目錄擁有群組為空白 , 使用預設值</translation>
    </message>
    <message>
        <source>virtual path already exists , please delete that virtual path first , or use update button to update this virtual path</source>
        <translation>該虛擬目錄已經存在 , 請先刪除或修改該虛擬路徑</translation>
    </message>
    <message>
        <source>please do not delete the virtual path / for FTP server root directory  , but you can change its physical path or the permissions</source>
        <translation>請勿刪除虛擬目錄之根目錄 , 但是您可以變更其實體目錄位置</translation>
    </message>
    <message>
        <source>please do not change the virtual path / to other virtual paths , but you can change its physical path to another directory</source>
        <translation>請勿變更虛擬目錄之根目錄 , 但是您可以變更其實體目錄位置</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>group</source>
        <translation>群組</translation>
    </message>
    <message>
        <source>note</source>
        <translation>註解</translation>
    </message>
    <message>
        <source>language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>address</source>
        <translation>IP位址</translation>
    </message>
    <message>
        <source>user record</source>
        <translation>使用者資料</translation>
    </message>
    <message>
        <source>download limit</source>
        <translation>下傳限速</translation>
    </message>
    <message>
        <source>upload limit</source>
        <translation>上傳限速</translation>
    </message>
    <message>
        <source>ratio</source>
        <translation>上下傳比例</translation>
    </message>
    <message>
        <source>maximum logins</source>
        <translation>最大同時連線數</translation>
    </message>
    <message>
        <source>downloaded</source>
        <translation>已下傳</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>已上傳</translation>
    </message>
    <message>
        <source>users file path</source>
        <translation>使用者與群組設定檔路徑</translation>
    </message>
    <message>
        <source>IP allowing file path</source>
        <translation>IP連線許可設定檔路徑</translation>
    </message>
    <message>
        <source>mount line</source>
        <translation>連結點設定行</translation>
    </message>
    <message>
        <source>physical path</source>
        <translation>實體目錄</translation>
    </message>
    <message>
        <source>virtual path</source>
        <translation>虛擬路徑</translation>
    </message>
    <message>
        <source>owner user</source>
        <translation>目錄擁有者</translation>
    </message>
    <message>
        <source>owner group</source>
        <translation>目錄擁有群組</translation>
    </message>
    <message>
        <source>permission digits</source>
        <translation>權限數字</translation>
    </message>
    <message>
        <source>virtual file system file path</source>
        <translation>虛擬檔案系統設定檔路徑</translation>
    </message>
    <message>
        <source>users and groups file path</source>
        <translation>使用者與群組設定檔路徑</translation>
    </message>
    <message>
        <source>Cannot write “%1”: %2</source>
        <translation>無法寫入「%1」：%2</translation>
    </message>
    <message>
        <source>Cannot read “%1”: %2</source>
        <translation>無法讀取「%1」：%2</translation>
    </message>
    <message>
        <source>Line %1 of “%2” is %3 bytes long, more than the %4 bytes a line of this file can hold.</source>
        <translation>「%2」 的第 %1 行長達 %3 位元組，超過此檔案一行可容納的 %4 位元組。</translation>
    </message>
    <message>
        <source>The file is not changed, so that the line is not split. Please shorten it with a text editor first.</source>
        <translation>為避免拆開該行，檔案沒有變更。請先以文字編輯器縮短該行。</translation>
    </message>
    <message>
        <source>It is shown in pieces, and this dialog will not change the file until the line is shortened with a text editor.</source>
        <translation>該行分段顯示；在以文字編輯器縮短該行之前，本對話框不會變更此檔案。</translation>
    </message>
    <message>
        <source>It is read in pieces, and the file will not be changed until the line is shortened with a text editor.</source>
        <translation>該行分段讀取；在以文字編輯器縮短該行之前，不會變更此檔案。</translation>
    </message>
    <message>
        <source>username is empty , can not proceed</source>
        <translation>使用者名稱為空 , 無法新增或修改使用者</translation>
    </message>
    <message>
        <source>No users file is named yet. Please choose File, Save as to name one.</source>
        <translation>尚未指定使用者與群組設定檔。請以「檔案」選單的「另存新檔」指定一個。</translation>
    </message>
    <message>
        <source>No IP allowing file is named yet. Please choose File, Save as to name one.</source>
        <translation>尚未指定IP連線許可設定檔。請以「檔案」選單的「另存新檔」指定一個。</translation>
    </message>
    <message>
        <source>level</source>
        <translation>等級</translation>
    </message>
    <message>
        <source>account allowed</source>
        <translation>許可 FTP 帳號</translation>
    </message>
    <message>
        <source>IP checking disabled</source>
        <translation>關閉IP檢查</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>The %1 contains a NUL byte, which the virtual file system file cannot hold.</source>
        <translation>%1 含有 NUL 位元組，虛擬檔案系統設定檔無法儲存</translation>
    </message>
    <message>
        <source>The %1 must not contain a line break: line breaks separate the records of the file.</source>
        <translation>%1不可包含換行：檔案以換行分隔各筆資料。</translation>
    </message>
    <message>
        <source>The %1 must not contain a NUL byte: the server reads a line only up to it.</source>
        <translation>%1不可包含 NUL 位元組：伺服器讀取一行時只讀到該位元組為止。</translation>
    </message>
    <message>
        <source>another program is changing it</source>
        <translation>另一個程式正在變更此檔案</translation>
    </message>
    <message>
        <source>its folder cannot be written, and the file is replaced through a new file made there</source>
        <translation>無法寫入其所在的資料夾，而此檔案須經由在該處建立的新檔案替換</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>它不是一般檔案</translation>
    </message>
    <message>
        <source>The %1 “default” is reserved: mount points use it for no owner at all. Please choose another name.</source>
        <translation>%1 「default」 是保留字：連結點以它表示沒有擁有者。請選擇其他名稱。</translation>
    </message>
    <message>
        <source>enter no more than %1 characters.</source>
        <translation>請輸入不超過 %1 個字元。</translation>
    </message>
    <message>
        <source>enter a path of no more than %1 bytes.</source>
        <translation>請輸入不超過 %1 個位元組的路徑。</translation>
    </message>
    <message>
        <source>enter a number from %1 to %2.</source>
        <translation>請輸入 %1 到 %2 之間的數字。</translation>
    </message>
    <message>
        <source>it names the server&apos;s files, so it cannot be empty, “.” or “..”, nor hold “/”.</source>
        <translation>它會成為伺服器的檔案名稱，因此不可為空白、「.」 或 「..」，也不可包含 「/」。</translation>
    </message>
    <message>
        <source>Server name</source>
        <translation>伺服器名稱</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>埠號</translation>
    </message>
    <message>
        <source>Root directory</source>
        <translation>伺服器根目錄</translation>
    </message>
    <message>
        <source>Max anonymous connections</source>
        <translation>同時匿名連線使用者上限</translation>
    </message>
    <message>
        <source>Max normal connections</source>
        <translation>同時一般使用者連線上限</translation>
    </message>
    <message>
        <source>Max connections per same IP</source>
        <translation>來自同一個IP位置的連線上限</translation>
    </message>
    <message>
        <source>First PASV port</source>
        <translation>DATA連線起始埠號</translation>
    </message>
    <message>
        <source>Last PASV port</source>
        <translation>DATA連線結束埠號</translation>
    </message>
    <message>
        <source>Seconds of idling</source>
        <translation>閒置秒數</translation>
    </message>
    <message>
        <source>Server configuration file</source>
        <translation>伺服器主設定檔</translation>
    </message>
    <message>
        <source>Virtual file system configuration file</source>
        <translation>虛擬檔案系統設定檔</translation>
    </message>
    <message>
        <source>Users and groups configuration file</source>
        <translation>使用者與群組設定檔</translation>
    </message>
    <message>
        <source>IP allowing definition file</source>
        <translation>允許連線之IP位址設定檔</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>“%1” is not a server definition file: it holds no key of section [FTPD].</source>
        <translation>「%1」不是伺服器主設定檔：其中沒有 [FTPD] 區段的任何設定。</translation>
    </message>
    <message>
        <source>Line %1 of “%2”: %3=%4 is not a value the wizard writes, so the design does not start from this file.</source>
        <translation>「%2」第 %1 行：%3=%4 不是設計精靈會寫入的值，因此無法從這個檔案開始設計。</translation>
    </message>
    <message>
        <source>another program (process %1) is changing it</source>
        <translation>另一個程式（程序 %1）正在變更此檔案</translation>
    </message>
    <message>
        <source>it is a link owned by %1 in a folder others can change</source>
        <translation>它是 %1 擁有的連結，位於其他使用者可以變更的資料夾中</translation>
    </message>
    <message>
        <source>it is a link owned by %1, who owns neither the folder that holds it nor the system</source>
        <translation>它是 %1 擁有的連結，而 %1 既不擁有所在的資料夾，也不是系統管理者</translation>
    </message>
    <message>
        <source>it holds passwords, and its folder can be changed by other users</source>
        <translation>它含有密碼，而它的資料夾可被其他使用者變更</translation>
    </message>
    <message>
        <source>“%1” is in a folder others can change: another user could replace it.</source>
        <translation>「%1」位於其他使用者可以變更的資料夾中：其他使用者可能替換它。</translation>
    </message>
    <message>
        <source>a tab</source>
        <translation>定位字元 (tab)</translation>
    </message>
    <message>
        <source>the control character %1</source>
        <translation>控制字元 %1</translation>
    </message>
    <message>
        <source>The %1 “%2” holds %3: a name cannot hold a tab or another control character.</source>
        <translation>%1 「%2」 含有%3：名稱不能含有定位字元 (tab) 或其他控制字元。</translation>
    </message>
    <message>
        <source>The %1 “%2” begins or ends with a blank: the FTP server&apos;s login names never carry one. Please remove it.</source>
        <translation>%1 「%2」 的開頭或結尾有空白：FTP 伺服器的登入名稱不會帶有空白。請將它移除。</translation>
    </message>
    <message>
        <source>The %1 “%2” begins or ends with a blank, which is easily missed and makes it another group. Please remove it.</source>
        <translation>%1 「%2」 的開頭或結尾有空白：不易察覺，卻會使它成為另一個群組。請將它移除。</translation>
    </message>
    <message>
        <source>The address “%1” is neither a dotted IPv4 address (such as 192.168.1.10) nor its leading part ending with a dot (such as 192.168.1. for 192.168.1.*).</source>
        <translation>位址 「%1」 既不是以點分隔的 IPv4 位址 (例如 192.168.1.10)，也不是以點結尾的位址前段 (例如以 192.168.1. 代表 192.168.1.*)。</translation>
    </message>
    <message>
        <source>The first PASV port %1 is above the last one %2: the range holds no port.</source>
        <translation>DATA連線起始埠號 %1 大於結束埠號 %2：範圍內沒有任何埠號。</translation>
    </message>
    <message>
        <source>The listening port %1 lies inside the PASV port range %2 to %3, which the server keeps for data connections.</source>
        <translation>埠號 %1 位於 DATA連線埠號範圍 %2 到 %3 之內，而伺服器把這個範圍留給資料連線。</translation>
    </message>
    <message>
        <source>The path “%1” is longer than %2 bytes; please choose a shorter one.</source>
        <translation>路徑「%1」超過 %2 個位元組，請選擇較短的路徑。</translation>
    </message>
    <message>
        <source>it changed while it was read, though its lock was held</source>
        <translation>讀取期間它已被變更，雖然它的鎖定一直被持有</translation>
    </message>
    <message>
        <source>no temporary file to sort its lines in could be made (%1)</source>
        <translation>無法建立用來排序其各行的暫存檔（%1）</translation>
    </message>
    <message>
        <source>a temporary file to sort its lines in could not be written (%1)</source>
        <translation>無法寫入用來排序其各行的暫存檔（%1）</translation>
    </message>
    <message>
        <source>a temporary file its lines were sorted in could not be read (%1)</source>
        <translation>無法讀取排序其各行所用的暫存檔（%1）</translation>
    </message>
</context>
</TS>
