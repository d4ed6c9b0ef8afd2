<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>TForm10</name>
    <message>
        <source>Installing the service needs root. Close this window and start the installer as root:</source>
        <translation>安裝服務需要 root 權限。請關閉這個視窗，並以 root 身分啟動安裝程式：</translation>
    </message>
</context>
<context>
    <name>TaskKeeperMng</name>
    <message>
        <source>Choose the FTP server&apos;s folder (where ftpharbor is)</source>
        <translation>選擇 FTP 伺服器的資料夾 (ftpharbor 所在之處)</translation>
    </message>
</context>
</TS>
