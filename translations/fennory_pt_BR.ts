<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ClipboardProblems</name>
    <message>
        <source>this desktop gives background programs no clipboard access</source>
        <translation>este ambiente não dá aos programas em segundo plano acesso à área de transferência</translation>
    </message>
    <message>
        <source>This X server does not tell which application copied, so no copy can be left alone.</source>
        <translation>Este servidor X não informa qual aplicativo copiou, então nenhuma cópia pode ser excluída da limpeza.</translation>
    </message>
    <message>
        <source>Only X11 programs can be told apart here: copies from Wayland programs are never left alone.</source>
        <translation>Aqui só é possível distinguir programas X11: cópias de programas Wayland nunca são excluídas da limpeza.</translation>
    </message>
    <message>
        <source>This compositor does not tell which application copied, so no copy can be left alone.</source>
        <translation>Este compositor não informa qual aplicativo copiou, então nenhuma cópia pode ser excluída da limpeza.</translation>
    </message>
    <message>
        <source>This desktop does not tell which application copied, so no copy can be left alone.</source>
        <translation>Este ambiente não informa qual aplicativo copiou, então nenhuma cópia pode ser excluída da limpeza.</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Fennory Activated</source>
        <translation>Fennory ativado</translation>
    </message>
    <message numerus="yes">
        <source>%n characters cleaned.</source>
        <extracomment>The count is the length of the copied text, as in &quot;12 characters cleaned.&quot;</extracomment>
        <translation>
            <numerusform>%n caractere limpo.</numerusform>
            <numerusform>%n caracteres limpos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Notifications activated.</source>
        <translation>Notificações ativadas.</translation>
    </message>
    <message>
        <source>%1: Fennory cannot clean copies made here.</source>
        <extracomment>%1 says what the desktop does not allow, as in &quot;This desktop gives background programs no clipboard access&quot;.</extracomment>
        <translation>%1: o Fennory não pode limpar cópias feitas aqui.</translation>
    </message>
    <message>
        <source>No status bar shows Fennory&apos;s icon. Start Fennory again to open its window, or run “Fennory --quit” to end it.</source>
        <extracomment>&quot;Fennory --quit&quot; is a command and stays as it is.</extracomment>
        <translation>Nenhuma barra de status mostra o ícone do Fennory. Inicie o Fennory novamente para abrir a janela dele ou execute “Fennory --quit” para encerrá-lo.</translation>
    </message>
    <message>
        <source>New Fennory version available!</source>
        <translation>Nova versão do Fennory disponível!</translation>
    </message>
    <message>
        <source>Open the application to update to the latest version.</source>
        <translation>Abra o aplicativo para atualizar para a versão mais recente.</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Restaurar formatação</translation>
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
        <translation>Iniciar o Fennory automaticamente ao entrar na sessão.</translation>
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
        <translation>Iniciar o Fennory automaticamente quando o computador for ligado.</translation>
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
        <translation>Número de cópias (%1)</translation>
    </message>
    <message>
        <source>Minimum times you have to copy before we clean formatting.</source>
        <translation>Quantas vezes, no mínimo, você precisa copiar antes de a formatação ser removida.</translation>
    </message>
    <message>
        <source>Show notification</source>
        <translation>Mostrar notificação</translation>
    </message>
    <message>
        <source>Show a notification each time Fennory is activated.</source>
        <translation>Mostrar uma notificação sempre que o Fennory for ativado.</translation>
    </message>
    <message>
        <source>Show main window on start</source>
        <translation>Mostrar janela principal ao iniciar</translation>
    </message>
    <message>
        <source>Show the main window when the application start up.</source>
        <translation>Mostrar a janela principal quando o aplicativo iniciar.</translation>
    </message>
    <message>
        <source>Show system tray menu</source>
        <translation>Mostrar menu na bandeja do sistema</translation>
    </message>
    <message>
        <source>Show or hide the system tray menu.</source>
        <translation>Mostrar ou ocultar o menu da bandeja do sistema.</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Iniciar automaticamente</translation>
    </message>
    <message>
        <source>Only formatted copies</source>
        <translation>Somente cópias formatadas</translation>
    </message>
    <message>
        <source>Leave copies that carry nothing but plain text alone, such as code copied from a terminal.</source>
        <translation>Não mexer em cópias que contêm apenas texto simples, como código copiado de um terminal.</translation>
    </message>
    <message>
        <source>Never clean copies from</source>
        <translation>Nunca limpar cópias de</translation>
    </message>
    <message>
        <source>Copies from these applications are never cleaned or counted.</source>
        <translation>Cópias destes aplicativos nunca são limpas nem contadas.</translation>
    </message>
</context>
<context>
    <name>StatusBarMenu</name>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Clean Clipboard Now</source>
        <translation>Limpar área de transferência agora</translation>
    </message>
    <message>
        <source>Resume Cleaning</source>
        <translation>Retomar limpeza</translation>
    </message>
    <message>
        <source>Pause Cleaning</source>
        <translation>Pausar limpeza</translation>
    </message>
    <message>
        <source>Quit Fennory</source>
        <translation>Sair do Fennory</translation>
    </message>
    <message>
        <source>Fennory — paused</source>
        <translation>Fennory — pausado</translation>
    </message>
    <message>
        <source>Restore Formatting</source>
        <translation>Restaurar formatação</translation>
    </message>
</context>
<context>
    <name>fennory::AboutScreen</name>
    <message>
        <source>Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut </source>
        <extracomment>Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text &quot; twice (or what you set it too).&quot; Ends in a space.</extracomment>
        <translation>O Fennory é um aplicativo leve que remove qualquer formatação ou caractere especial do texto copiado quando você pressiona o atalho de cópia </translation>
    </message>
    <message>
        <source> twice (or what you set it too).</source>
        <extracomment>Follows the copy shortcut drawn as a key; begins with a space.</extracomment>
        <translation> duas vezes (ou quantas você tiver definido).</translation>
    </message>
    <message numerus="yes">
        <source>We&apos;ve cleaned about %1 characters since you started using this app - we hope you enjoy Fennory!</source>
        <extracomment>%1 is the number of characters, grouped with commas; the count chooses the plural form.</extracomment>
        <translation>
            <numerusform>Já limpamos cerca de %1 caractere desde que você começou a usar este aplicativo — esperamos que goste do Fennory!</numerusform>
            <numerusform>Já limpamos cerca de %1 caracteres desde que você começou a usar este aplicativo — esperamos que goste do Fennory!</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennory logo</source>
        <translation>Logotipo do Fennory</translation>
    </message>
</context>
<context>
    <name>fennory::ApplicationShell</name>
    <message>
        <source>Fennory - Clean Formatting</source>
        <translation>Fennory - Remover formatação</translation>
    </message>
</context>
<context>
    <name>fennory::Home</name>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
</context>
<context>
    <name>fennory::NameListEditor</name>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>No application has copied yet</source>
        <translation>Nenhum aplicativo copiou ainda</translation>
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
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Alternar barra lateral</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarFooter</name>
    <message>
        <source>Version: %1</source>
        <translation>Versão: %1</translation>
    </message>
    <message>
        <source>Update available!</source>
        <translation>Atualização disponível!</translation>
    </message>
    <message>
        <source>Download now</source>
        <translation>Baixar agora</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualização</translation>
    </message>
</context>
<context>
    <name>fennory::SidebarPageList</name>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
</context>
</TS>
