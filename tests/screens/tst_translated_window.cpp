// SPDX-License-Identifier: MIT
// The main window in every language at its opening size, in both appearances: every text of
// both pages shown whole (each text's own size fits the place it was given, within what the
// window shows without scrolling, drawn with glyphs the fonts have), no two controls on top of
// each other, and a picture of each under the build folder. A right-to-left language, played
// by a translation made up here, lays the window out mirrored.
#include "app_shell.h"
#include "controllers/page_controller.h"
#include "main.h"
#include "my_app.h"
#include "screens/settings.h"
#include "screen_fakes.h"
#include "services/setting_service.h"
#include "support/fakes.h"
#include "support/run_task.h"
#include "theme.h"
#include "translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGlyphRun>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QToolButton>
#include <QTranslator>

using namespace fennory;

namespace {

// Every text as written, read right to left: the layout direction Qt reads says so, and each
// text is embedded right to left.
class PseudoRightToLeft : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(source, "QT_LAYOUT_DIRECTION") == 0)
            return QStringLiteral("RTL");
        // Qt's own texts (shortcut names and the like) stay as they are.
        if (qstrncmp(context, "Q", 1) == 0)
            return {};
        return u'\u202B' + QString::fromUtf8(source) + u'\u202C';
    }
};

const QString pseudoRightToLeft = QStringLiteral("rtl");

// Whether the fonts the text falls back on lack a glyph of it.
bool missesGlyphs(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (run.glyphIndexes().contains(0))
            return true;
    }
    return false;
}

// The widest piece of the text that a line cannot break.
int widestUnbreakable(const QString &text, const QFontMetrics &metrics)
{
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    int widest = 0;
    qsizetype start = 0;
    while (lines.toNextBoundary() != -1) {
        const qsizetype end = lines.position();
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    return widest;
}

QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The part of the window a widget can be seen in: its scroll area's viewport, or the window.
QRect seenIn(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (const auto *scroll = qobject_cast<const QScrollArea *>(parent))
            return inWindow(scroll->viewport(), window) & window->rect();
    }
    return window->rect();
}

QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *popup = qobject_cast<const QComboBox *>(widget))
        return popup->currentText();
    return {};
}

// Where a widget's text does not show whole, or an empty string.
QString cutText(const QWidget *widget)
{
    const QString text = textOf(widget);
    const QSize size = widget->size();
    // A text that wraps is as high as its width makes it.
    if (widget->hasHeightForWidth() && widget->heightForWidth(size.width()) > size.height())
        return QStringLiteral("needs %1 high, has %2").arg(widget->heightForWidth(size.width())).arg(size.height());
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (text.isEmpty())
            return {};
        if (label->wordWrap()) {
            if (widestUnbreakable(text, label->fontMetrics()) > label->contentsRect().width())
                return QStringLiteral("a word wider than %1").arg(label->contentsRect().width());
            return {};
        }
    } else if (widget->hasHeightForWidth() || qobject_cast<const QAbstractScrollArea *>(widget)) {
        // Wrapped, or scrolled within itself.
        return {};
    } else if (qobject_cast<const QToolButton *>(widget)) {
        // The toolbar's buttons show their icon alone.
        return {};
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
               button && !qobject_cast<const QPushButton *>(widget) && !qobject_cast<const QCheckBox *>(widget)) {
        // Buttons the program draws itself: the text is centred or inset by the button's own
        // padding, 8 a side at least.
        const int needed = widget->fontMetrics().horizontalAdvance(text) + 16;
        return needed > size.width() ? QStringLiteral("needs %1 wide, has %2").arg(needed).arg(size.width()) : QString();
    }
    const QSize hint = widget->sizeHint();
    if (hint.width() > size.width() || hint.height() > size.height())
        return QStringLiteral("needs %1x%2, has %3x%4").arg(hint.width()).arg(hint.height()).arg(size.width()).arg(size.height());
    return {};
}

// The widgets that show something of their own: texts, controls, pictures.
bool showsSomething(const QWidget *widget)
{
    if (qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QListWidget *>(widget))
        return true;
    return widget->objectName() == u"description";
}

} // namespace

class TestTranslatedWindow : public QObject
{
    Q_OBJECT

    PseudoRightToLeft m_pseudo;

    void useLanguage(const QString &language)
    {
        QCoreApplication::removeTranslator(&m_pseudo);
        if (language == pseudoRightToLeft) {
            installTranslations({QStringLiteral("en-US")});
            QCoreApplication::installTranslator(&m_pseudo);
        } else {
            installTranslations({language.isEmpty() ? QStringLiteral("en-US") : language});
        }
        // Qt takes the layout direction from the translation when it handles the change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::sendPostedEvents(qApp, 0);
    }

    // Checks what the window shows of the page now shown; returns the widgets checked.
    static int checkShownWhole(QWidget *window)
    {
        QList<QWidget *> shown;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || !showsSomething(widget))
                continue;
            const QByteArray name = widget->metaObject()->className() + QByteArray(" ") + widget->objectName().toUtf8()
                                    + " \"" + textOf(widget).toUtf8() + '"';
            const QString cut = cutText(widget);
            if (!cut.isEmpty())
                qWarning("%s: %s", name.constData(), qPrintable(cut));
            if (!cut.isEmpty())
                return -1;
            const QRect place = inWindow(widget, window);
            if (!seenIn(widget, window).contains(place)) {
                qWarning("%s lies at %d,%d %dx%d, out of sight", name.constData(), place.x(), place.y(), place.width(),
                         place.height());
                return -1;
            }
            if (missesGlyphs(textOf(widget), widget->font())) {
                qWarning("%s: the fonts lack some of its characters", name.constData());
                return -1;
            }
            shown.append(widget);
        }
        for (qsizetype first = 0; first < shown.size(); ++first) {
            for (qsizetype second = first + 1; second < shown.size(); ++second) {
                QWidget *a = shown.at(first);
                QWidget *b = shown.at(second);
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                if (inWindow(a, window).intersects(inWindow(b, window))) {
                    qWarning("\"%s\" and \"%s\" overlap", qPrintable(textOf(a) + a->objectName()),
                             qPrintable(textOf(b) + b->objectName()));
                    return -1;
                }
            }
        }
        return int(shown.size());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(QStringLiteral(FENNORY_SCREENSHOT_DIR))); }

    void cleanup() { useLanguage(QString()); }

    // The check sees what it is for: a character no font has.
    void glyphCheckFindsMissingCharacters()
    {
        QVERIFY(!missesGlyphs(QStringLiteral("Settings"), QApplication::font()));
        QVERIFY(missesGlyphs(QString::fromUcs4(U"\U0010FFFD"), QApplication::font()));
    }

    void window_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Brightness>("brightness");
        // The Settings page's title, as the language says it.
        QTest::addColumn<QString>("settingsTitle");
        const QList<std::pair<QString, QString>> languages = {
            {QString(), QStringLiteral("Settings")},
            {QStringLiteral("de"), QStringLiteral("Einstellungen")},
            {QStringLiteral("es"), QStringLiteral("Configuración")},
            {QStringLiteral("fr"), QStringLiteral("Paramètres")},
            {QStringLiteral("it"), QStringLiteral("Impostazioni")},
            {QStringLiteral("ja"), QStringLiteral("設定")},
            {QStringLiteral("pt_BR"), QStringLiteral("Configurações")},
            {QStringLiteral("ru"), QStringLiteral("Настройки")},
            {QStringLiteral("zh_CN"), QStringLiteral("设置")},
            {pseudoRightToLeft, QStringLiteral("\u202BSettings\u202C")},
        };
        for (const auto &[language, title] : languages) {
            const QString name = language.isEmpty() ? QStringLiteral("en") : language;
            QTest::newRow(qPrintable(name + QStringLiteral(", light"))) << language << Brightness::Light << title;
            QTest::newRow(qPrintable(name + QStringLiteral(", dark"))) << language << Brightness::Dark << title;
        }
    }

    void window()
    {
        QFETCH(QString, language);
        QFETCH(Brightness, brightness);
        QFETCH(QString, settingsTitle);
        useLanguage(language);
        const bool mirrored = language == pseudoRightToLeft;
        QCOMPARE(QGuiApplication::layoutDirection(), mirrored ? Qt::RightToLeft : Qt::LeftToRight);

        MainWindowFakes fakes;
        // The largest figure a line has room for, and the update notice with its button.
        fakes.store->values[preference::totalChars] = qint64(123456789);
        fakes.publish(8, QStringLiteral("https://fennory.org/download"));
        // A desktop that does not say who copied: the page says so under the list.
        auto watcher = std::make_shared<FakeClipboardWatcher>();
        PluginRegistry::instance().add<ClipboardWatcher>(watcher);

        ProviderContainer state;
        state.read(themeProvider)->setBrightness(brightness);
        MyApp root(state);
        std::unique_ptr<ApplicationShell> shell(root.build());
        shell->resize(*mainWindowOptions().size);
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        QTRY_VERIFY(shell->findChild<QAbstractButton *>(QStringLiteral("downloadNow")));
        QVERIFY(waitForBackgroundWork());

        const QString appearance = brightness == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QString name = language.isEmpty() ? QStringLiteral("en") : language;
        for (const int page : {0, 1}) {
            state.read(pageProvider)->changePage(page);
            QVERIFY(waitForBackgroundWork());
            QCoreApplication::processEvents();
            const QString file = QStringLiteral("window-%1-%2-%3.png")
                                     .arg(name, page == 0 ? QStringLiteral("about") : QStringLiteral("settings"), appearance);
            QVERIFY(shell->grab().save(QDir(QStringLiteral(FENNORY_SCREENSHOT_DIR)).filePath(file)));
            qInfo("saved %s", qPrintable(file));
            const int checked = checkShownWhole(shell.get());
            QVERIFY2(checked > 0, qPrintable(QStringLiteral("page %1").arg(page)));
        }
        // The texts are the language's, and so is the way the window is laid out.
        QCOMPARE(shell->findChild<QLabel *>(QStringLiteral("title"))->text(), settingsTitle);
        // The figure is grouped the American way in every language.
        QVERIFY(shell->findChild<QLabel *>(QStringLiteral("totalLine"))->text().contains(u"123,456,789"));
        QWidget *sidebar = shell->findChild<QWidget *>(QStringLiteral("sidebar"));
        QWidget *pages = shell->findChild<SettingsScreen *>()->parentWidget();
        const QRect sidebarPlace = inWindow(sidebar, shell.get());
        const QRect pagePlace = inWindow(pages, shell.get());
        QVERIFY2(mirrored ? sidebarPlace.left() >= pagePlace.right() : sidebarPlace.right() <= pagePlace.left(),
                 qPrintable(QStringLiteral("sidebar %1..%2, page %3..%4")
                                .arg(sidebarPlace.left()).arg(sidebarPlace.right())
                                .arg(pagePlace.left()).arg(pagePlace.right())));
        for (QWidget *row : shell->findChildren<QWidget *>(QStringLiteral("row"))) {
            const QRect label = inWindow(row->findChild<QLabel *>(QStringLiteral("label")), shell.get());
            const QList<QWidget *> controls = row->findChildren<QWidget *>();
            const auto control = std::find_if(controls.cbegin(), controls.cend(), [](QWidget *widget) {
                return qobject_cast<QCheckBox *>(widget) || qobject_cast<QComboBox *>(widget)
                       || qobject_cast<QListWidget *>(widget);
            });
            QVERIFY(control != controls.cend());
            const QRect place = inWindow(*control, shell.get());
            QVERIFY(mirrored ? place.right() < label.left() : label.right() < place.left());
        }
    }
};

QTEST_MAIN(TestTranslatedWindow)
#include "tst_translated_window.moc"
