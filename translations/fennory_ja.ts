<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>このデスクトップではバックグラウンドのプログラムがクリップボードにアクセスできません</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>この X サーバーはコピー元のアプリケーションを通知しないため、どのコピーも除外できません。</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>ここで区別できるのは X11 プログラムだけです。Wayland プログラムからのコピーは除外されません。</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>このコンポジターはコピー元のアプリケーションを通知しないため、どのコピーも除外できません。</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>このデスクトップではコピー元のアプリが分からないため、どのコピーも除外できません。</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory が作動しました</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>%n 文字をクリーンアップしました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>通知が有効になりました。</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1: Fennory はここで行われたコピーをクリーンアップできません。</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>Fennory のアイコンを表示しているステータスバーがありません。ウィンドウを開くには Fennory をもう一度起動し、終了するには「Fennory --quit」を実行してください。</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>Fennory の新しいバージョンが利用可能です！</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>アプリケーションを開いて最新バージョンに更新してください。</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>書式を元に戻す</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source> Ctrl + C </source>
        <translation> Ctrl + C </translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Automatically start Fennory when you log in.</source>
        <translation>ログイン時に Fennory を自動起動</translation>
    </message>
    <message>
        <source> ⌘ + C </source>
        <translation> ⌘ + C </translation>
    </message>
    <message>
        <source>⌘+C</source>
        <translation>⌘+C</translation>
    </message>
    <message>
        <source>Automatically start Fennory when the computer starts up.</source>
        <translation>コンピューターの起動時に Fennory を自動起動</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Number of copy-actions (%1)</source>
        <translation>コピー操作の回数（%1）</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>書式を取り除くのに必要な最小のコピー回数</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>通知を表示</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>Fennory が作動するたびに通知を表示</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>起動時にメインウィンドウを表示</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>アプリの起動時にメインウィンドウを表示</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>システムトレイメニューを表示</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>システムトレイメニューの表示／非表示</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>自動起動</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>書式付きのコピーのみ</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>端末からコピーしたコードなど、書式のないコピーはそのまま</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>次のアプリからのコピーは処理しない</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>これらのアプリからのコピーは処理も集計もしません</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隠す</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>今すぐクリップボードをクリーンアップ</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>クリーンアップを再開</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>クリーンアップを一時停止</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>Fennory を終了</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — 一時停止中</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>書式を元に戻す</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>Fennory は、コピーのショートカット </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> を 2 回（または設定した回数）押すだけで、コピーしたテキストから書式や特殊文字を取り除く軽量アプリです。</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>このアプリを使い始めてから、約 %1 文字をクリーンアップしました。Fennory をお楽しみください！</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Fennory のロゴ</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - 書式のクリア</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>まだコピーしたアプリケーションはありません</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
</context>
<context>
    <name>fennory::SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>サイドバーの表示を切り替え</translation>
    </message>
    <message>
        <source>More</source>
        <translation>その他</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>バージョン: %1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>アップデートがあります！</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>今すぐダウンロード</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>ページ</translation>
    </message>
</context>
</TS>
