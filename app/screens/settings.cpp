// SPDX-License-Identifier: MIT
#include "screens/settings.h"

#include "core/debug_log.h"
#include "core/spawn.h"
#include "screens/name_list_editor.h"
#include "screens/page_frame.h"
#include "services/setting_service.h"
#include "services/system_tray.h"
#include "theme.h"

#include "clipboard/clipboard_watcher.h"
#include "core/plugin_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

namespace fennory {

namespace {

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

// Stores a change and starts its effect, as the setting's row asks.
QCoro::Task<> storeAndApply(const SettingDefinition *setting, QVariant value)
{
    switch (setting->kind) {
    case SettingKind::integer:
        co_await settingSetInt(setting->key, value.toLongLong());
        co_return;
    case SettingKind::names:
        co_await settingSetNames(setting->key, value.toStringList());
        co_return;
    case SettingKind::boolean:
        break;
    }
    const bool on = value.toBool();
    switch (setting->effect) {
    case SettingEffect::notificationAccess:
        co_await settingSetNotification(on);
        break;
    case SettingEffect::statusBarIcon:
        co_await storeTrayMenuAndApply(on);
        break;
    case SettingEffect::launchAtLogin:
        co_await settingSetAutostartOnBoot(on);
        break;
    case SettingEffect::none:
        co_await settingSetBool(setting->key, on);
        break;
    }
}

// The value a row shows: what the store or the launch-at-login service has now.
QCoro::Task<QVariant> readSetting(const SettingDefinition *setting)
{
    QVariant value;
    if (setting->kind == SettingKind::integer) {
        const qint64 number = co_await settingInt(setting->key);
        value = number;
    } else if (setting->kind == SettingKind::names) {
        const QStringList names = co_await settingNames(setting->key);
        value = names;
    } else if (setting->effect == SettingEffect::launchAtLogin) {
        const bool enabled = co_await settingAutostartOnBoot();
        value = enabled;
    } else {
        const bool on = co_await settingBool(setting->key);
        value = on;
    }
    co_return QVariant(value);
}

// What the page says about telling applications apart, where the desktop does not say who copied.
QString identificationNote()
{
    const auto &registry = PluginRegistry::instance();
    if (!registry.has<ClipboardWatcher>())
        return {};
    return registry.get<ClipboardWatcher>().applicationIdentityProblem().value_or(QString());
}

// A click on a row's label or description operates its control, as a click on the control's
// own text would: a check box toggles, a popup opens, anything else takes the focus.
class RowTextClicks : public QObject
{
public:
    RowTextClicks(QWidget *control, QObject *parent)
        : QObject(parent)
        , m_control(control)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton
            || !m_control->isVisible())
            return QObject::eventFilter(watched, event);
        if (auto *box = qobject_cast<QCheckBox *>(m_control)) {
            box->setFocus(Qt::MouseFocusReason);
            box->click();
        } else if (auto *popup = qobject_cast<QComboBox *>(m_control)) {
            popup->setFocus(Qt::MouseFocusReason);
            popup->showPopup();
        } else {
            m_control->setFocus(Qt::MouseFocusReason);
        }
        return true;
    }

private:
    QWidget *const m_control;
};

// The control is named by its row's label and described by its description, as they read on
// the page; the label is its buddy and, like the description, operates it when clicked.
void nameControl(QWidget *control, QLabel *label, QLabel *description)
{
    label->setBuddy(control);
    if (auto *editor = qobject_cast<NameListEditor *>(control)) {
        editor->setListName(label->text(), description->text());
    } else {
        control->setAccessibleName(label->text());
        control->setAccessibleDescription(description->text());
    }
    auto *clicks = new RowTextClicks(control, label);
    label->installEventFilter(clicks);
    description->installEventFilter(clicks);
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
    auto *title = new QLabel(tr("Settings"), toolbar);
    title->setObjectName(QStringLiteral("title"));
    title->setContentsMargins(16, 0, 0, 0);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    toolbar->addWidget(title);
    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_toggleSidebar = toolbar->addAction(tr("Toggle Sidebar"));
    QAction *toggle = m_toggleSidebar;
    toggle->setObjectName(QStringLiteral("toggleSidebar"));
    connect(toggle, &QAction::triggered, this, &SettingsScreen::toggleSidebarRequested);
    // Tool-bar buttons take no focus of their own; this one is the page's first stop for Tab.
    QWidget *toggleButton = toolbar->widgetForAction(toggle);
    toggleButton->setFocusPolicy(Qt::TabFocus);
    toggleButton->setAccessibleName(toggle->text());
    // The button that holds what a narrow tool bar cannot show.
    if (auto *more = toolbar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More"));
    page->addWidget(toolbar);

    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(20, 20, 20, 20);
    rows->setSpacing(20);

    for (const SettingDefinition &setting : settingsTable()) {
        if (setting.label)
            addRow(rows, setting, makeControl(setting));
    }
    rows->addStretch(1);
    QScrollArea *scroll = pageScrollArea(this, content);
    // Tab goes from control to control, each scrolled into view; the area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    page->addWidget(scroll, 1);

    m_toggleSidebar->setIcon(gearIcon(palette().color(QPalette::WindowText)));
    connect(container.read(themeProvider).get(), &AppTheme::changed, this, &SettingsScreen::build);
    build();
}

QWidget *SettingsScreen::makeControl(const SettingDefinition &setting)
{
    const SettingDefinition *definition = &setting;
    switch (setting.kind) {
    case SettingKind::integer: {
        auto *popup = new QComboBox;
        for (const qint64 value : setting.offered)
            popup->addItem(QString::number(value));
        // activated, not currentIndexChanged: choosing the entry already shown writes it again.
        connect(popup, &QComboBox::activated, this, [this, definition, popup](int index) {
            change(*definition, popup->itemText(index).toLongLong());
        });
        return popup;
    }
    case SettingKind::names: {
        auto *editor = new NameListEditor;
        editor->setNote(identificationNote());
        connect(editor, &NameListEditor::edited, this,
                [this, definition](const QStringList &names) { change(*definition, names); });
        return editor;
    }
    case SettingKind::boolean:
        break;
    }
    auto *box = new QCheckBox;
    connect(box, &QCheckBox::clicked, this, [this, definition](bool checked) { change(*definition, checked); });
    return box;
}

void SettingsScreen::addRow(QVBoxLayout *rows, const SettingDefinition &setting, QWidget *control)
{
    m_rows.push_back({&setting, control});
    const QString label = settingLabel(setting);
    const QString description = settingDescription(setting);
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

    // The control is the labels' sibling, so that screen readers find the label that names it;
    // it keeps its third of the row also while it is hidden.
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
    line->addWidget(control, 1, Qt::AlignCenter);
    nameControl(control, title, detail);
    rows->addWidget(row);
}

void SettingsScreen::build()
{
    const quint64 build = ++m_build;
    // A hidden control loses the keyboard focus; it gets it back when its value is shown.
    for (const Row &row : m_rows) {
        if (row.control->isAncestorOf(QApplication::focusWidget()) || row.control->hasFocus())
            m_refocus = row.control;
    }
    for (const Row &row : m_rows)
        row.control->hide();
    for (const Row &row : m_rows)
        spawn(showValue(this, build, row), "reading a setting");
}

void SettingsScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_toggleSidebar->setIcon(gearIcon(palette().color(QPalette::WindowText)));
}

void SettingsScreen::change(const SettingDefinition &setting, QVariant value)
{
    spawn(storeAndApply(&setting, std::move(value)), "storing a setting");
    build();
}

QCoro::Task<> SettingsScreen::showValue(QPointer<SettingsScreen> self, quint64 build, Row row)
{
    // A failed read shows the row's fallback: a switch as the table says, no entry selected.
    QVariant value;
    try {
        value = co_await readSetting(row.setting);
    } catch (...) {
        debugLog(QStringLiteral("Reading a setting failed: ") + describe(std::current_exception()));
    }
    // A later build has started its own reads.
    if (!self || self->m_build != build)
        co_return;
    if (auto *popup = qobject_cast<QComboBox *>(row.control))
        popup->setCurrentIndex(value.isValid() ? row.setting->offered.indexOf(value.toLongLong()) : -1);
    else if (auto *box = qobject_cast<QCheckBox *>(row.control))
        box->setChecked(value.isValid() ? value.toBool() : row.setting->shownWhenUnread);
    else if (auto *editor = qobject_cast<NameListEditor *>(row.control))
        editor->setNames(value.toStringList());
    row.control->show();
    if (self->m_refocus == row.control) {
        row.control->setFocus(Qt::OtherFocusReason);
        self->m_refocus = nullptr;
    }
}

} // namespace fennory
