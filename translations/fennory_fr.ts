<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>ce bureau ne donne aucun accès au presse-papiers aux programmes en arrière-plan</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>Ce serveur X n’indique pas quelle application a copié, aucune copie ne peut donc être exclue.</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>Seuls les programmes X11 peuvent être distingués ici&#xa0;: les copies des programmes Wayland ne sont jamais exclues.</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>Ce compositeur n’indique pas quelle application a copié, aucune copie ne peut donc être exclue.</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>Ce bureau n’indique pas quelle application a copié, aucune copie ne peut donc être exclue.</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory activé</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>%n caractère nettoyé.</numerusform>
            <numerusform>%n caractères nettoyés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>Notifications activées.</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1&#xa0;: Fennory ne peut pas nettoyer les copies faites ici.</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>Aucune barre d’état n’affiche l’icône de Fennory. Relancez Fennory pour ouvrir sa fenêtre, ou exécutez «&#xa0;Fennory --quit&#xa0;» pour le quitter.</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>Nouvelle version de Fennory disponible&#xa0;!</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>Ouvrez l’application pour passer à la dernière version.</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Restaurer la mise en forme</translation>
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
        <translation>Démarrer automatiquement Fennory à l’ouverture de session.</translation>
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
        <translation>Démarrer automatiquement Fennory au démarrage de l’ordinateur.</translation>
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
        <translation>Nombre de copies (%1)</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>Nombre minimal de copies avant que la mise en forme ne soit supprimée.</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>Afficher une notification</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>Afficher une notification à chaque activation de Fennory.</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>Afficher la fenêtre principale au démarrage</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>Afficher la fenêtre principale au lancement de l’application.</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>Afficher le menu dans la zone de notification</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>Afficher ou masquer le menu de la zone de notification.</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Démarrage automatique</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>Copies mises en forme uniquement</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>Laisser intactes les copies qui ne contiennent que du texte brut, comme du code copié depuis un terminal.</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>Ne jamais nettoyer les copies de</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>Les copies de ces applications ne sont jamais nettoyées ni comptées.</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>Nettoyer le presse-papiers maintenant</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>Reprendre le nettoyage</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>Suspendre le nettoyage</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>Quitter Fennory</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — en pause</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Restaurer la mise en forme</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>Fennory est une application légère qui supprime toute mise en forme et tout caractère spécial du texte copié lorsque vous appuyez sur le raccourci de copie </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> deux fois (ou le nombre de fois que vous avez choisi).</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>Nous avons nettoyé environ %1 caractère depuis que vous utilisez cette application – nous espérons que Fennory vous plaît&#xa0;!</numerusform>
            <numerusform>Nous avons nettoyé environ %1 caractères depuis que vous utilisez cette application – nous espérons que Fennory vous plaît&#xa0;!</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Logo de Fennory</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - Supprimer la mise en forme</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>Aucune application n’a encore copié</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>fennory::SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Afficher ou masquer la barre latérale</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>Version&#xa0;: %1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>Mise à jour disponible&#xa0;!</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
</context>
</TS>
