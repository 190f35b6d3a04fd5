// SPDX-License-Identifier: MIT
#include "screens/sidebar_footer.h"

#include "app_info/app_info.h"
#include "application_exit/application_exit.h"
#include "controllers/remoteconfig_controller.h"
#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/updater.h"
#include "theme.h"
#include "url_opener/url_opener.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>
#include <optional>

namespace fennory {

namespace {
constexpr int noticeIconSize = 20;
constexpr int downloadButtonWidth = 140;
constexpr int downloadButtonHeight = 28;

// Two arrows chasing each other round a circle, in the alert colour.
QPixmap updateIcon(const QColor &color, qreal scale)
{
    QPixmap pixmap(QSize(noticeIconSize, noticeIconSize) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(3, 3, noticeIconSize - 6, noticeIconSize - 6);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (const int start : {20, 200}) {
        painter.drawArc(circle, start * 16, 130 * 16);
        // The arrow head sits where the arc ends, pointing along the turn.
        const qreal end = qDegreesToRadians(qreal(start + 130));
        const QPointF tip = circle.center() + QPointF(std::cos(end), -std::sin(end)) * circle.width() / 2;
        const QPointF along(-std::sin(end), -std::cos(end));
        const QPointF across(std::cos(end), -std::sin(end));
        QPainterPath head;
        head.moveTo(tip + along * 3);
        head.lineTo(tip - along * 1.5 + across * 3);
        head.lineTo(tip - along * 1.5 - across * 3);
        head.closeSubpath();
        painter.fillPath(head, color);
    }
    return pixmap;
}

// A push button filled with the accent colour, white text, rounded like a native large button.
class AccentButton : public QAbstractButton
{
public:
    explicit AccentButton(const QString &text, QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(downloadButtonWidth, downloadButtonHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(AppTheme::accentColor);
        if (isDown())
            fill = fill.darker(120);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

QFont headlineFont(QFont font)
{
    font.setBold(true);
    return font;
}

// Only web addresses are handed on: the address comes from the network.
std::optional<QUrl> downloadUrl(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        debugLog(QStringLiteral("The download address is not a web address; not opening it."));
        return std::nullopt;
    }
    return url;
}
} // namespace

SidebarFooter::SidebarFooter(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void SidebarFooter::clear()
{
    // Answers still on their way belong to an earlier build from now on.
    ++m_build;
    delete m_content;
}

QWidget *SidebarFooter::replaceContent()
{
    clear();
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    return m_content;
}

void SidebarFooter::build()
{
    QWidget *content = replaceContent();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(content));
    spawn(requestInformation(this, m_build), "reading the application information");
}

QCoro::Task<> SidebarFooter::requestInformation(QPointer<SidebarFooter> self, quint64 build)
{
    const AppInformation information = co_await platform<AppInfo>().information();
    // A later build asked again; its answer is the one to show.
    if (!self || self->m_build != build)
        co_return;
    self->showInformation(information);
}

void SidebarFooter::showInformation(const AppInformation &information)
{
    QWidget *content = replaceContent();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_noticeArea = new QWidget(content);
    m_noticeArea->setObjectName(QStringLiteral("updateNoticeArea"));
    auto *noticeColumn = new QVBoxLayout(m_noticeArea);
    noticeColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_noticeArea);
    column->addSpacing(20);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto *name = new QLabel(QStringLiteral("Fennory"), content);
    name->setObjectName(QStringLiteral("applicationName"));
    name->setFont(headlineFont(name->font()));
    auto *version = new QLabel(tr("Version: %1").arg(information.version), content);
    version->setObjectName(QStringLiteral("versionLine"));
    QPalette grey = version->palette();
    grey.setColor(QPalette::WindowText, m_container.read(themeProvider)->secondaryTextColor());
    version->setPalette(grey);
    nameRow->addWidget(name);
    nameRow->addWidget(version, 1);
    column->addLayout(nameRow);

    bool isNumber = false;
    const qint64 installedBuild = information.buildNumber.toLongLong(&isNumber);
    if (!isNumber) {
        debugLog(QStringLiteral("The build number is not a whole number; skipping the update check."));
        return;
    }
    spawn(checkForUpdate(this, m_build, installedBuild), "checking for a newer build");
}

QCoro::Task<> SidebarFooter::checkForUpdate(QPointer<SidebarFooter> self, quint64 build, qint64 installedBuild)
{
    ProviderContainer &container = self->m_container;
    const bool newer = co_await Updater().checkForNewVersion(container, installedBuild);
    if (!self || self->m_build != build || !newer)
        co_return;
    // Without an address to download from there is nothing to offer.
    if (container.read(downloadUrlProvider).isEmpty())
        co_return;
    self->m_noticeArea->layout()->addWidget(self->updateNotice());
}

QWidget *SidebarFooter::updateNotice()
{
    auto *notice = new QWidget;
    notice->setObjectName(QStringLiteral("updateNotice"));
    auto *column = new QVBoxLayout(notice);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *headline = new QHBoxLayout;
    headline->setSpacing(6);
    auto *icon = new QLabel(notice);
    icon->setObjectName(QStringLiteral("updateIcon"));
    // Screen readers say what the picture is beside the headline.
    icon->setAccessibleName(tr("Update"));
    icon->setPixmap(updateIcon(m_container.read(themeProvider)->alertColor(), std::max<qreal>(2, devicePixelRatioF())));
    auto *text = new QLabel(tr("Update available!"), notice);
    text->setObjectName(QStringLiteral("updateHeadline"));
    text->setFont(headlineFont(text->font()));
    // Some languages need two lines beside the icon in the narrowest sidebar.
    text->setWordWrap(true);
    headline->addWidget(icon);
    headline->addWidget(text, 1);
    column->addLayout(headline);

    auto *download = new AccentButton(tr("Download now"), notice);
    download->setObjectName(QStringLiteral("downloadNow"));
    connect(download, &QAbstractButton::clicked, this, [this] {
        spawn(downloadNow(m_container.read(downloadUrlProvider)), "opening the download address");
    });
    column->addWidget(download);
    return notice;
}

QCoro::Task<> SidebarFooter::downloadNow(QString address)
{
    const std::optional<QUrl> url = downloadUrl(address);
    if (!url)
        co_return;
    UrlOpener &opener = platform<UrlOpener>();
    const bool canOpen = co_await opener.canOpen(*url);
    if (!canOpen)
        co_return;
    // Whatever the system says, the user gets out of the way of the installer.
    co_await opener.open(*url);
    platform<ApplicationExit>().request(quitRequest);
}

} // namespace fennory
