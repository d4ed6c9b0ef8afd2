<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>users</name>
    <message>
        <source>User Management Dialog</source>
        <translation>伺服器精靈 使用者設定</translation>
    </message>
    <message>
        <source>File (&amp;F)</source>
        <translation>檔案 (&amp;F)</translation>
    </message>
    <message>
        <source>Open (&amp;O)</source>
        <translation>開啟其他使用者與群組設定檔 (&amp;O)</translation>
    </message>
    <message>
        <source>New (&amp;N)</source>
        <translation>開新使用者與群組設定檔 (&amp;N)</translation>
    </message>
    <message>
        <source>Save (&amp;S)</source>
        <translation>存檔 (&amp;S)</translation>
    </message>
    <message>
        <source>Save as ..(&amp;A)</source>
        <translation>另存新檔 (&amp;A)</translation>
    </message>
    <message>
        <source>User account management</source>
        <translation>使用者帳號選項與管理</translation>
    </message>
    <message>
        <source>add user</source>
        <translation>追加使用者</translation>
    </message>
    <message>
        <source>del user</source>
        <translation>刪除使用者</translation>
    </message>
    <message>
        <source>update user</source>
        <translation>更新使用者</translation>
    </message>
    <message>
        <source>Allow FTP account</source>
        <translation>許可 FTP 帳號</translation>
    </message>
    <message>
        <source>disable IP checking</source>
        <translation>關閉IP檢查</translation>
    </message>
    <message>
        <source>DL speed limit</source>
        <translation>下傳限速不超過</translation>
    </message>
    <message>
        <source>UL speed limit</source>
        <translation>上傳限速不超過</translation>
    </message>
    <message>
        <source>Ratio 1:</source>
        <translation>用上下傳限制1:</translation>
    </message>
    <message>
        <source>Max logins amount</source>
        <translation>最大同時連線</translation>
    </message>
    <message>
        <source>time</source>
        <translation>次</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確  定</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名稱：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密碼：</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>註解：</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>群組：</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>等級：</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>語言：</translation>
    </message>
    <message>
        <source>Uploaded</source>
        <translation>已上傳</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>已下傳</translation>
    </message>
    <message>
        <source>Allow IP</source>
        <translation>准許IP</translation>
    </message>
    <message>
        <source>user's level , choose the proper one for the user , the guest can not perform any special commands and the root can do anything</source>
        <translation>使用者等級，選擇最合適的等級給新增的使用者，guest無法做任何事而root可以做任何事</translation>
    </message>
    <message>
        <source>this can be empty</source>
        <translation>此項目可填寫也可不填寫</translation>
    </message>
    <message>
        <source>the IP or IP range that is allowed to connect to this server , please input full IP or partial ( ex: 140.141.41. )</source>
        <translation>允許使用者由以下位置連線到本伺服器,請輸入完整IP或輸入 255.255.255. 代表可由 255.255.255.* 連線</translation>
    </message>
    <message>
        <source>if you set the ratio to 1:3 that means by uploading 1kb the user can download 3kb</source>
        <translation>如果設定為 1:3 代表了每上傳1kb可以獲得下傳3kb的權利</translation>
    </message>
    <message>
        <source>username is empty , can not proceed</source>
        <translation>使用者名稱為空 , 無法新增或修改使用者</translation>
    </message>
    <message>
        <source>server configuration wizard - users and groups</source>
        <translation>伺服器精靈 使用者與群組設定</translation>
    </message>
    <message>
        <source>SORREL FTP SERVER breaks the limitation of Windows sytems , it does not require Windows NT's security system and it can provide its own user and group security system .</source>
        <translation>青嵐ＦＴＰＤ３２打破了Ｗｉｎｄｏｗｓ下安全性不足的限制 ，它不需要您使用ＷｉｎｄｏｗｓＮＴ系統，便可以提共使用者群組的管理，並且融入ＵＮＩＸ式的目錄權限管理 。</translation>
    </message>
    <message>
        <source>Now you can add / delete / change users and groups for your FTP servers , and if you have already setup some users and groups you can skip this step and click the Next directly</source>
        <translation>您現在可以設定青嵐ＦＴＰＤ３２的使用者，與群組設定，若是您已經設定過使用者與群組，您也可以跳過這一步，直接進行下一步 。</translation>
    </message>
    <message>
        <source>Now using:</source>
        <translation>現在使用：</translation>
    </message>
    <message>
        <source>Browse for a users file</source>
        <translation>瀏覽使用者與群組設定檔</translation>
    </message>
    <message>
        <source>setup users and groups </source>
        <translation>設定使用者與群組</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
        <source>a line break</source>
        <translation>換行字元</translation>
    </message>
    <message>
        <source>The %1 must not contain %2: the file uses it to separate its fields.</source>
        <translation>%1不可包含 %2：檔案以它分隔欄位。</translation>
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
        <source>The user name must not contain "@": the IP allowing file uses it to separate the user name from the address.</source>
        <translation>使用者名稱不可包含 "@"：IP連線許可設定檔以它分隔使用者名稱與位址。</translation>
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
        <source>Line %1 of "%2" is %3 bytes long, more than the %4 bytes a line of this file can hold.</source>
        <translation>"%2" 的第 %1 行長達 %3 位元組，超過此檔案一行可容納的 %4 位元組。</translation>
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
        <source>No users file is named yet. Please choose File, Save as to name one.</source>
        <translation>尚未指定使用者與群組設定檔。請以「檔案」選單的「另存新檔」指定一個。</translation>
    </message>
    <message>
        <source>No IP allowing file is named yet. Please choose File, Save as to name one.</source>
        <translation>尚未指定IP連線許可設定檔。請以「檔案」選單的「另存新檔」指定一個。</translation>
    </message>
    <message>
        <source>kb/s</source>
        <translation>kb/s</translation>
    </message>
    <message>
        <source>The %1 "default" is reserved: mount points use it for no owner at all. Please choose another name.</source>
        <translation>%1 "default" 是保留字：連結點以它表示沒有擁有者。請選擇其他名稱。</translation>
    </message>
</context>
</TS>
