// SPDX-License-Identifier: MIT
#include "screens/settings.h"

#include "core/debug_log.h"
#include "core/spawn.h"
#include "screens/page_frame.h"
#include "screens/platform_texts.h"
#include "services/setting_service.h"
#include "services/system_tray.h"
#include "theme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

namespace fennory {

namespace {
const QStringList copyTriesEntries = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QStringLiteral("5"), QStringLiteral("6")};

// The gear of the sidebar toggle, from the icon theme where there is one, else drawn in the
// page's text colour.
QIcon gearIcon(const QColor &color)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("preferences-system"),
                                          QIcon::fromTheme(QStringLiteral("configure")));
    if (!themed.isNull())
        return themed;
    constexpr int size = 18;
    constexpr int teeth = 8;
    constexpr qreal scale = 2;
    QPixmap pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    QPainterPath gear;
    for (int step = 0; step < teeth * 4; ++step) {
        // Each tooth: rise, top, fall, root.
        const qreal radius = (step % 4 == 1 || step % 4 == 2) ? 8.5 : 6.5;
        const qreal angle = 2 * M_PI * (step - 0.5) / (teeth * 4);
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        step == 0 ? gear.moveTo(point) : gear.lineTo(point);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, 2.8, 2.8);
    gear.setFillRule(Qt::OddEvenFill);
    painter.fillPath(gear, color);
    return QIcon(pixmap);
}

QCoro::Task<> storeTrayMenuAndApply(bool enable)
{
    co_await settingSetSTrayMenu(enable);
    co_await initSystemTray(enable);
}

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

SettingsScreen::SettingsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFixedHeight(pageToolbarHeight);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *title = new QLabel(QStringLiteral("Settings"), toolbar);
    title->setObjectName(QStringLiteral("title"));
    title->setContentsMargins(16, 0, 0, 0);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    toolbar->addWidget(title);
    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_toggleSidebar = toolbar->addAction(QStringLiteral("Toggle Sidebar"));
    QAction *toggle = m_toggleSidebar;
    toggle->setObjectName(QStringLiteral("toggleSidebar"));
    connect(toggle, &QAction::triggered, this, &SettingsScreen::toggleSidebarRequested);
    page->addWidget(toolbar);

    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(20, 20, 20, 20);
    rows->setSpacing(20);

    m_copyTries = new QComboBox;
    m_copyTries->addItems(copyTriesEntries);
    // activated, not currentIndexChanged: choosing the entry already shown writes it again.
    connect(m_copyTries, &QComboBox::activated, this,
            [this](int index) { changeCopyTries(m_copyTries->itemText(index)); });
    addRow(rows, QStringLiteral("Number of copy-actions (%1)").arg(copyShortcut),
           QStringLiteral("Minimum times you have to copy before we clean formatting."), m_copyTries);

    const struct
    {
        Row row;
        QString label;
        QString description;
    } boxes[] = {
        {Notification, QStringLiteral("Show notification"),
         QStringLiteral("Show a notification each time Fennory is activated.")},
        {ShowMainWindow, QStringLiteral("Show main window on start"),
         QStringLiteral("Show the main window when the application starts up.")},
        {ShowTrayMenu, QStringLiteral("Show system tray menu"), QStringLiteral("Show or hide the system tray menu.")},
        {Autostart, QStringLiteral("Autostart"),
         autostartDescription},
    };
    for (const auto &box : boxes) {
        auto *control = new QCheckBox;
        m_checkBoxes[box.row - Notification] = control;
        const Row row = box.row;
        connect(control, &QCheckBox::clicked, this, [this, row](bool checked) { changeCheckBox(row, checked); });
        addRow(rows, box.label, box.description, control);
    }
    rows->addStretch(1);
    QScrollArea *scroll = pageScrollArea(this, content);
    page->addWidget(scroll, 1);

    m_toggleSidebar->setIcon(gearIcon(palette().color(QPalette::WindowText)));
    connect(container.read(themeProvider).get(), &AppTheme::changed, this, &SettingsScreen::build);
    build();
}

QWidget *SettingsScreen::addRow(QVBoxLayout *rows, const QString &label, const QString &description, QWidget *control)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("row"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);

    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(label);
    title->setObjectName(QStringLiteral("label"));
    auto *detail = new QLabel(description);
    detail->setObjectName(QStringLiteral("description"));
    detail->setWordWrap(true);
    // The secondary grey of whichever appearance is in force.
    detail->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(title);
    texts->addWidget(detail);
    line->addLayout(texts, 2);

    // The control's place keeps its third of the row also while the control is hidden.
    auto *place = new QWidget;
    auto *centre = new QHBoxLayout(place);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(control, 0, Qt::AlignCenter);
    line->addWidget(place, 1);
    rows->addWidget(row);
    return row;
}

void SettingsScreen::build()
{
    const quint64 build = ++m_build;
    m_copyTries->hide();
    for (QCheckBox *box : m_checkBoxes)
        box->hide();
    spawn(showCopyTries(this, build), "reading the copy count");
    spawn(showCheckBox(this, build, Notification, settingNotification(), true), "reading the notification setting");
    spawn(showCheckBox(this, build, ShowMainWindow, settingShowMainWindow(), true), "reading the main-window setting");
    spawn(showCheckBox(this, build, ShowTrayMenu, settingShowTrayMenu(), true), "reading the tray setting");
    spawn(showCheckBox(this, build, Autostart, settingAutostartOnBoot(), false), "reading the autostart state");
}

void SettingsScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_toggleSidebar->setIcon(gearIcon(palette().color(QPalette::WindowText)));
}

void SettingsScreen::changeCopyTries(const QString &text)
{
    spawn(settingSetsettingCopyTries(text.toLongLong()), "storing the copy count");
    build();
}

void SettingsScreen::changeCheckBox(Row row, bool checked)
{
    switch (row) {
    case Notification:
        spawn(settingSetNotification(checked), "storing the notification setting");
        break;
    case ShowMainWindow:
        spawn(settingSetShowMainWindow(checked), "storing the main-window setting");
        break;
    case ShowTrayMenu:
        spawn(storeTrayMenuAndApply(checked), "storing the tray setting");
        break;
    case Autostart:
        spawn(settingSetAutostartOnBoot(checked), "storing the autostart state");
        break;
    case CopyTries:
        break;
    }
    build();
}

QCoro::Task<> SettingsScreen::showCopyTries(QPointer<SettingsScreen> self, quint64 build)
{
    // A failed read shows no entry selected.
    int index = -1;
    try {
        const qint64 tries = co_await settingCopyTries();
        index = copyTriesEntries.indexOf(QString::number(tries));
    } catch (...) {
        debugLog(QStringLiteral("Reading the copy count failed: ") + describe(std::current_exception()));
    }
    // A later build has started its own reads.
    if (!self || self->m_build != build)
        co_return;
    self->m_copyTries->setCurrentIndex(index);
    self->m_copyTries->show();
}

QCoro::Task<> SettingsScreen::showCheckBox(QPointer<SettingsScreen> self, quint64 build, Row row,
                                           QCoro::Task<bool> read, bool fallback)
{
    bool checked = fallback;
    try {
        checked = co_await std::move(read);
    } catch (...) {
        debugLog(QStringLiteral("Reading a setting failed: ") + describe(std::current_exception()));
    }
    if (!self || self->m_build != build)
        co_return;
    QCheckBox *box = self->checkBox(row);
    box->setChecked(checked);
    box->show();
}

} // namespace fennory
