<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>InstallerTr</name>
    <message>
        <source>“%1”</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>The service host could not read the FTP server&apos;s path back from the program list: the folder %1 holds a control character (such as Ctrl+Z or a line break) in its name. Move the FTP server to a folder whose name holds none.</source>
        <translation>服務主機無法從程式清單讀回 FTP 伺服器的路徑：資料夾%1的名稱含有控制字元 (例如 Ctrl+Z 或換行)。請將 FTP 伺服器移到名稱不含控制字元的資料夾。</translation>
    </message>
    <message>
        <source>it is owned by user %1, not by root</source>
        <translation>擁有者是使用者 %1，不是 root</translation>
    </message>
    <message>
        <source>it is writable by its group</source>
        <translation>它的群組可以寫入</translation>
    </message>
    <message>
        <source>it is writable by all users</source>
        <translation>所有使用者都可以寫入</translation>
    </message>
    <message>
        <source>The service host, which runs as root, will refuse to start the FTP server: users other than root can change %1 (%2). Make it belong to root and writable by root alone.</source>
        <translation>以 root 身分執行的服務主機將拒絕啟動 FTP 伺服器：root 以外的使用者可以變更%1 (%2)。請將它的擁有者改為 root，並只讓 root 可以寫入。</translation>
    </message>
    <message>
        <source>Installing the service needs root. Close this window and start the installer as root:</source>
        <translation>安裝服務需要 root 權限。請關閉這個視窗，並以 root 身分啟動安裝程式：</translation>
    </message>
    <message>
        <source>Choose the FTP server&apos;s folder (where ftpharbor is)</source>
        <translation>選擇 FTP 伺服器的資料夾 (ftpharbor 所在之處)</translation>
    </message>
    <message>
        <source>%1 was looked for in the folder %2.</source>
        <translation>在資料夾 %2 中尋找 %1。</translation>
    </message>
    <message>
        <source>Usage: TaskKeeperMng --install FOLDER
Installs the service without a window: names FOLDER/ftpharbor in the program list file, sets INIPath and runs service -install from the installer&apos;s folder.</source>
        <translation>用法：TaskKeeperMng --install FOLDER
不開視窗安裝服務：在程式清單檔中寫入 FOLDER/ftpharbor，設定 INIPath，並從安裝程式的資料夾執行 service -install。</translation>
    </message>
    <message>
        <source>Installing the service needs root.</source>
        <translation>安裝服務需要 root 權限。</translation>
    </message>
    <message>
        <source>“%1” was ended by signal %2.</source>
        <translation>「%1」被訊號 %2 結束了。</translation>
    </message>
</context>
</TS>
