<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>VfsTr</name>
    <message>
        <source>server configuration wizard - virtual file system</source>
        <translation>伺服器精靈 虛擬檔案系統</translation>
    </message>
    <message>
        <source>server configuration wizard - virtual file system</source>
        <comment>page</comment>
        <translation>伺服器精靈 虛擬檔案系統設定</translation>
    </message>
    <message>
        <source>File (&amp;F)</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>Open (&amp;O)</source>
        <translation>開啟其他設定檔(&amp;O)</translation>
    </message>
    <message>
        <source>New (&amp;N)</source>
        <translation>開新設定檔(&amp;N)</translation>
    </message>
    <message>
        <source>Save (&amp;S)</source>
        <translation>存檔(&amp;S)</translation>
    </message>
    <message>
        <source>Save as ..(&amp;A)</source>
        <translation>另存新檔(&amp;A)</translation>
    </message>
    <message>
        <source>physical and virtual directories mount points settings</source>
        <translation>實體目錄與虛擬目錄目連結點設定</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>physical path of mount point :</source>
        <translation>連結點實體目錄位址 ：</translation>
    </message>
    <message>
        <source>...</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>virtual path of mount point :</source>
        <translation>伺服器中顯示的虛擬路徑 ：</translation>
    </message>
    <message>
        <source>owner</source>
        <translation>擁有者</translation>
    </message>
    <message>
        <source>same group users</source>
        <translation>同群組使用者</translation>
    </message>
    <message>
        <source>other group users</source>
        <translation>其它群組使用者</translation>
    </message>
    <message>
        <source>R</source>
        <translation>讀取</translation>
    </message>
    <message>
        <source>W</source>
        <translation>寫入</translation>
    </message>
    <message>
        <source>X</source>
        <translation>執行</translation>
    </message>
    <message>
        <source>child directories inherit parent permissions</source>
        <translation>子目錄繼承本權限設定</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確&#x3000;定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>editor</comment>
        <translation>取&#x3000;消</translation>
    </message>
    <message>
        <source>the below 3 check boxes are the permissions of the owner of this virtual directory</source>
        <translation>下列三個Check Box為目錄擁有者對於這個目錄的權限</translation>
    </message>
    <message>
        <source>allows downloading files and reading directory lists from this directory</source>
        <translation>允許從此目錄下傳檔案 , 讀取目錄列表</translation>
    </message>
    <message>
        <source>allows uploading files and making directories under this directory</source>
        <translation>允許在此目錄寫入檔案 , 建立目錄</translation>
    </message>
    <message>
        <source>allows deleting , renaming and overwriting files under this directory</source>
        <translation>允許在此目錄下刪除檔案 , 改名 , 覆寫檔案</translation>
    </message>
    <message>
        <source>if checked , the child paths under this path will inherit the permissions of this directory</source>
        <translation>若設定為打勾 , 則該虛擬目錄之下的子目錄也會繼承相同的權限設定 , 但若另為一連結點則例外</translation>
    </message>
    <message>
        <source>     SORREL FTP SERVER has built in virtual file system that can mount multiple disk drives or directories in different drives into a single view of virtual file system , which can make your FTP server more organized and more secured .</source>
        <translation>青嵐ＦＴＰＤ３２提共內建的虛擬檔案系統功能，他可以將不同磁碟機下不同的目錄，建立連結點到同一個ＦＴＰ伺服器之下，提共更方便有效率的磁碟管理與空間利用</translation>
    </message>
    <message>
        <source>      Now you have set the root directory of your virtual file system with default permissions , if you wish to configure it or add more mount points please click the following button</source>
        <translation>您目前已經指定了ＦＴＰ伺服器的根目錄，這個目錄即將成為您的ＦＴＰ伺服器虛擬檔案系統的根目錄，現在您可以在這個根目錄之下，建立更多的連結點，如果您不需要更多的連結點，請直接按下一步。</translation>
    </message>
    <message>
        <source>setup my virtual file system</source>
        <translation>設定虛擬檔案系統連結點</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>page</comment>
        <translation>取消</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>the virtual file system as clients see it</source>
        <translation>使用者看到的虛擬檔案系統</translation>
    </message>
    <message>
        <source>owner / group / others</source>
        <translation>擁有者 / 同群組 / 其它群組</translation>
    </message>
    <message>
        <source>inherit</source>
        <translation>繼承</translation>
    </message>
    <message>
        <source>(no virtual path)</source>
        <translation>(沒有虛擬路徑)</translation>
    </message>
    <message>
        <source> (does not exist)</source>
        <translation> (不存在)</translation>
    </message>
    <message>
        <source>not a full virtual path: it does not begin with /, so clients cannot reach it</source>
        <translation>不是完整虛擬路徑 : 沒有以 / 開始 , 使用者無法進入</translation>
    </message>
    <message>
        <source>%1 mount lines place a folder here; the first one in the list is shown</source>
        <translation>有 %1 個連結點設定在此路徑 , 顯示的是清單中的第一個</translation>
    </message>
    <message>
        <source>a directory on the way to a mount point</source>
        <translation>通往連結點的中間目錄</translation>
    </message>
    <message>
        <source>the physical folder does not exist</source>
        <translation>實體目錄不存在</translation>
    </message>
    <message>
        <source>a folder inside the mount point above</source>
        <translation>上層連結點之下的目錄</translation>
    </message>
    <message>
        <source>the permission field cannot be read: it must begin with three digits</source>
        <translation>無法讀取權限欄位 : 必須以三個數字開始</translation>
    </message>
    <message>
        <source>inherited from the mount point above</source>
        <translation>繼承自上層連結點</translation>
    </message>
    <message>
        <source>the mount point above does not pass its permissions on</source>
        <translation>上層連結點的權限不會被繼承</translation>
    </message>
    <message>
        <source>R read, W write, X delete: owner, same group users, other group users</source>
        <translation>R 讀取 , W 寫入 , X 刪除 : 擁有者 , 同群組使用者 , 其它群組使用者</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>覆寫</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新載入</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>question</comment>
        <translation>取消</translation>
    </message>
    <message>
        <source>“%1” has been changed by another program since it was opened. Overwrite it with this list, reload it (the changes made here are lost), or cancel?</source>
        <translation>「%1」在開啟之後已被其他程式變更。要以此清單覆寫它、重新載入它（此處所做的變更將遺失），還是取消？</translation>
    </message>
    <message>
        <source>owner : group</source>
        <translation>擁有者 : 群組</translation>
    </message>
    <message>
        <source>Browse for the physical path</source>
        <translation>瀏覽實體目錄位置</translation>
    </message>
</context>
</TS>
