// SPDX-License-Identifier: MIT
// qt-copier: an ordinary Qt Widgets application as a copy source. A rich-text editor whose
// content a test sets, and which copies it the way every Qt application does: the user selects
// and presses Ctrl+C (xdotool, under a window manager), and Qt's own clipboard code serves the
// copy with its HTML, its plain text and the rest, refusing requests older than its latest copy.
//
//   qt-copier
//
// Prints "ready" once its window has focus. Reads commands, one a line, from standard input:
// "html MARKUP" shows MARKUP in the editor, selects all of it and prints "shown"; "paste" puts
// the clipboard in place of the editor's content as Ctrl+V would and prints "pasted formatted"
// when what arrived carries bold text or a link, "pasted plain" otherwise. Prints "copied"
// each time the clipboard becomes its own and "lost" each time another program takes it over.
// The end of input quits.
#include <QApplication>
#include <QClipboard>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

static void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Whether some of the document's text is bold or a link.
static bool isFormatted(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.fontWeight() > QFont::Normal || format.isAnchor())
                return true;
        }
    }
    return false;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextEdit editor;
    editor.setWindowTitle(QStringLiteral("qt-copier"));
    editor.setReadOnly(true);
    editor.setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    editor.resize(400, 200);

    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &editor,
                     [] { say(QGuiApplication::clipboard()->ownsClipboard() ? "copied" : "lost"); });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, &editor, [](QWindow *window) {
        if (window)
            say("ready");
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &editor, [&editor, &input, &pending] {
        char chunk[4096];
        const ssize_t size = read(STDIN_FILENO, chunk, sizeof chunk);
        if (size <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, size);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString command = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (command.startsWith(QLatin1String("html "))) {
                editor.setHtml(command.mid(5));
                editor.selectAll();
                say("shown");
            } else if (command == QLatin1String("paste")) {
                editor.setReadOnly(false);
                editor.clear();
                editor.paste();
                editor.setReadOnly(true);
                say(isFormatted(*editor.document()) ? "pasted formatted" : "pasted plain");
            }
        }
    });

    editor.show();
    editor.activateWindow();
    return app.exec();
}
