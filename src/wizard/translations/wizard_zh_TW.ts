<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>WizardTr</name>
    <message>
        <source>Welcome to the SORREL FTP SERVER configuration wizard</source>
        <translation>歡迎來到 青嵐FTPD32 伺服器設計精靈</translation>
    </message>
    <message>
        <source>SORREL FTPD is a high performance , full featured FTP server software , now you can use this configuration wizard to design and maintain your FTP server definition files .</source>
        <translation>青嵐ＦＴＰＤ３２ 是一套高效能 , 全功能的ＦＴＰ伺服器軟體 , 你可以透過本伺服器設計精靈來設計您的ＦＴＰ伺服器 , 並使用青嵐ＦＴＰＤ３２主控台來執行您設計的伺服器。</translation>
    </message>
    <message>
        <source>Before you can use your FTP server , you have to design your FTP server by this configuration wizard</source>
        <translation>在您可以啟動您的ＦＴＰ伺服器之前，您必須使用本伺服器設計精靈先來設計您的ＦＴＰ伺服器</translation>
    </message>
    <message>
        <source>What do you wish to do now ...</source>
        <translation>請選擇您想執行的動作</translation>
    </message>
    <message>
        <source>Design a FTP server</source>
        <translation>設計一個ＦＴＰ伺服器</translation>
    </message>
    <message>
        <source>Edit User and Group file</source>
        <translation>編輯使用者與群組設定檔</translation>
    </message>
    <message>
        <source>Edit Virtual File System file</source>
        <translation>編輯虛擬檔案系統設定檔</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>離  開</translation>
    </message>
    <message>
        <source>About SORREL FTP SERVER wizard(&amp;A)...</source>
        <translation>關於 SORREL FTP SERVER WIZARD(&amp;A)...</translation>
    </message>
    <message>
        <source>About the SORREL FTP SERVER Wizard</source>
        <translation>關於 青嵐FTPD 伺服器設計精靈</translation>
    </message>
    <message>
        <source>SORREL FTPD Wizard V1.0</source>
        <translation>青嵐FTPD Wizard V1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>user&amp;group file|*.user|All files|*.*||</source>
        <translation>使用者與群組設定檔|*.user|All files|*.*||</translation>
    </message>
    <message>
        <source>allowed IP definition file|*.allow|All files|*.*||</source>
        <translation>連線許可IP設定檔|*.allow|All files|*.*||</translation>
    </message>
    <message>
        <source>virtual file system definition file|*.vfs|All files|*.*||</source>
        <translation>虛擬檔案系統設定檔|*.vfs|All files|*.*||</translation>
    </message>
    <message>
        <source>FTP server configuration file|*.ftpd|All files|*.*||</source>
        <translation>FTP伺服器設定檔|*.ftpd|All files|*.*||</translation>
    </message>
    <message>
        <source>server configuration wizard - basic options</source>
        <translation>伺服器精靈 基本選項設定</translation>
    </message>
    <message>
        <source>basic options</source>
        <translation>基本伺服器設定</translation>
    </message>
    <message>
        <source>server name:</source>
        <translation>伺服器名稱：</translation>
    </message>
    <message>
        <source>server port:</source>
        <translation>埠號：</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>檢查</translation>
    </message>
    <message>
        <source>server IP:</source>
        <translation>伺服器 IP：</translation>
    </message>
    <message>
        <source>auto choose</source>
        <translation>自動選擇 IP</translation>
    </message>
    <message>
        <source>root directory:</source>
        <translation>伺服器根目錄：</translation>
    </message>
    <message>
        <source>allow anonymous users</source>
        <translation>允許匿名連線 (anonymous)</translation>
    </message>
    <message>
        <source>max anonymous connections</source>
        <translation>同時匿名連線使用者上限</translation>
    </message>
    <message>
        <source>times</source>
        <translation>個連線</translation>
    </message>
    <message>
        <source>max normal connections</source>
        <translation>同時一般使用者連線上限</translation>
    </message>
    <message>
        <source>max connections per same IP</source>
        <translation>來自同一個IP位置最多</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>please input the server name of your FTP server</source>
        <translation>請填入你的伺服器名稱</translation>
    </message>
    <message>
        <source>please input the listen PORT (1-65535) of the FTP server</source>
        <translation>請填入你的伺服器的PORT (1-65535)</translation>
    </message>
    <message>
        <source>please enter the root path of your FTP server , you can setup your virtual file system later </source>
        <translation>請填入你的伺服器的的根目錄 , 您也可以稍後再設定完整的虛擬檔案系統</translation>
    </message>
    <message>
        <source>please choose the IP of your server , if your server has both legal and illegal IPs , please choose a proper one</source>
        <translation>請填入你的伺服器的的IP位置 , 若是您的電腦同時擁有非法與合法IP , 請勿使用自動</translation>
    </message>
    <message>
        <source>server configuration wizard - more options</source>
        <translation>伺服器精靈 基本設定</translation>
    </message>
    <message>
        <source>security options ( disable if not clicked )</source>
        <translation>安全性選項  (若不勾選為不檢查使用者IP位置)</translation>
    </message>
    <message>
        <source>check client IP - before the logging in</source>
        <translation>檢查連線使用者IP範圍 - 在連線時檢查</translation>
    </message>
    <message>
        <source>check client IP - after the logging in</source>
        <translation>檢查連線使用者IP範圍 - 在登入後檢查</translation>
    </message>
    <message>
        <source>check DATA connection IP ( passive mode only )</source>
        <translation>檢查DATA連線IP範圍</translation>
    </message>
    <message>
        <source>server option ( automatic , if not checked  )</source>
        <translation>伺服器選項 (若不勾選為自動)</translation>
    </message>
    <message>
        <source>PASV port ranges</source>
        <translation>DATA連線使用埠號 </translation>
    </message>
    <message>
        <source>to</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Disconnect user after</source>
        <translation>閒置超過</translation>
    </message>
    <message>
        <source>secs of idling</source>
        <translation>秒則切斷使用者連線</translation>
    </message>
    <message>
        <source>advanced server option ( expert only )</source>
        <translation>進階伺服器選項 (專家專用)</translation>
    </message>
    <message>
        <source>IP rolling for PASV connections ( multi IP server )</source>
        <translation>在多個IP中自動選擇不同IP來給DATA連線</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>If you need to specify the DATA connection port ranges , please check this option ( mostly used when user is restricted by Firewall )</source>
        <translation>若是您需要在特殊指定的PORT範圍內開啟DATA連線 , 請設定此選項(多用於避開FireWall管制)</translation>
    </message>
    <message>
        <source>Do not check this option if your server has legal and illegal IPs at the same time </source>
        <translation>若是您的伺服器同時擁有內部IP與外部合法IP , 請勿設定此選項</translation>
    </message>
    <message>
        <source>Check this option if you don&apos;t want the ftp server to have passive connection with hosts with unknown IPs ( no FXP with unauthorized IPs )</source>
        <translation>若是您不允許使用者利用PASSIVE模式與未經授權的主機IP連線 , 請勾選此選項&#x3000;(禁止與不明IP來FXP)</translation>
    </message>
    <message>
        <source>If you wish to check client&apos;s IP range after the user logs in , please check this</source>
        <translation>若是您要在使用者輸入Login與Password之後才檢查IP , 請點選此選項</translation>
    </message>
    <message>
        <source>If you wish to perform IP checking before any user logs in , please check this</source>
        <translation>若是您要在使用者輸入Login與Password之前就要檢查IP , 請點選此選項 (高安全性)</translation>
    </message>
    <message>
        <source>server configuration wizard - finishing the setup</source>
        <translation>完成伺服器設計精靈</translation>
    </message>
    <message>
        <source>Congratulation ! you are about to finish the SORREL FTP SERVER configuration wizard , please enter the desired names for the 4 configuration files , and please save them into the SORREL FTP SERVER program directory .</source>
        <translation>恭喜！您即將完成ＦＴＰ伺服器的設定，在這裡你需要填三個檔名，它們是您的伺服器的主設定檔與虛擬檔案系統設定檔，還有使用者與群組設定檔，特別注意的是他們必須存放在與青嵐ＦＴＰＤ主控程式的同一個工作目錄之下 。</translation>
    </message>
    <message>
        <source>Save file names as ...</source>
        <translation>儲存檔案檔名</translation>
    </message>
    <message>
        <source>server configuration file *.ftpd:</source>
        <translation>伺服器主設定檔 *.ftpd：</translation>
    </message>
    <message>
        <source>virtual file system configuration file *.vfs:</source>
        <translation>虛擬檔案系統設定檔 *.vfs：</translation>
    </message>
    <message>
        <source>users and groups configuration file *.user</source>
        <translation>使用者與群組設定檔 *.user</translation>
    </message>
    <message>
        <source>IP allowing definition file *.allow</source>
        <translation>允許連線之IP位址設定檔&#x3000;*.allow</translation>
    </message>
    <message>
        <source>start this server when launching SORREL FTPD</source>
        <translation>啟動主程式時一併啟動本伺服器</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Browse for local dir</source>
        <translation>Browse for local dir</translation>
    </message>
    <message>
        <source>Port OK</source>
        <translation>Port OK</translation>
    </message>
    <message>
        <source>Port USED</source>
        <translation>Port USED</translation>
    </message>
    <message>
        <source>SORREL FTP SERVER configuration wizard</source>
        <translation>青嵐FTPD32 伺服器設計精靈</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已經存在。
您要取代它嗎？</translation>
    </message>
    <message>
        <source>Start from a *.ftpd file...</source>
        <translation>從 *.ftpd 設定檔開始...</translation>
    </message>
    <message>
        <source>Fill every page from an existing server definition file, so that Finish changes only what you change</source>
        <translation>由現有的伺服器主設定檔填入每一頁，完成時只會變更您所變更的設定</translation>
    </message>
    <message>
        <source>Change folder...</source>
        <translation>變更資料夾...</translation>
    </message>
    <message>
        <source>Files are read and written in %1</source>
        <translation>檔案讀寫於 %1</translation>
    </message>
    <message>
        <source>Files are read and written in %1, the folder of the FTP server the TaskKeeper service starts</source>
        <translation>檔案讀寫於 %1，即 TaskKeeper 服務所啟動之 FTP 伺服器的資料夾</translation>
    </message>
    <message>
        <source>This folder holds no FTP server files: files would be written in %1. Choose the FTP server&apos;s folder with “Change folder”.</source>
        <translation>這個資料夾中沒有 FTP 伺服器的檔案：檔案將寫入 %1。請以「變更資料夾」選擇 FTP 伺服器的資料夾。</translation>
    </message>
    <message>
        <source>Choose the FTP server&apos;s folder</source>
        <translation>選擇 FTP 伺服器的資料夾</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be entered.</source>
        <translation>無法進入資料夾「%1」。</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>取代</translation>
    </message>
    <message>
        <source>Browse for the root directory</source>
        <translation>瀏覽根目錄位置</translation>
    </message>
</context>
</TS>
