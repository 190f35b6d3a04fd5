// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// Other programs taking and reading the X11 clipboard: the project's clipboard-owner, which
// offers HTML and text together as browsers do, and xclip. While a helper runs, the event loop
// keeps turning, so that this process can still answer requests for the clipboard it owns.
class ExternalClipboard
{
public:
    ExternalClipboard();
    ~ExternalClipboard();

    // Starts clipboard-owner with the given content and options and waits until it owns the
    // clipboard. False when it did not get there. With `turnEventLoop` false this process's
    // events wait meanwhile, as if it were busy while the other program copied.
    bool own(const QString &text, const QString &html = QString(), const QStringList &options = {},
             bool turnEventLoop = true);
    // A file with `content` in the helper's folder, for clipboard-owner's --target.
    QString writeFile(const QString &name, const QByteArray &content);

    // Offers `image` bytes as image/png through xclip.
    bool ownImage(const QByteArray &png);

    // What `xclip -o -t target` prints, or a null array when xclip failed.
    QByteArray read(const QString &target);
    QStringList targets();

private:
    QProcess *startDetached(const QString &program, const QStringList &arguments);

    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    int m_files = 0;
};
