// SPDX-License-Identifier: MIT
#include "screens/about.h"

#include "core/spawn.h"
#include "screens/page_frame.h"
#include "screens/platform_texts.h"
#include "services/setting_service.h"
#include "theme.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <limits>

namespace fennory {

namespace {
// The paragraph around the shortcut's chip: what comes before it and what after.
QString leadingText()
{
    //: Followed by the copy shortcut (Ctrl + C) drawn as a key, then by the text " twice (or what
    //: you set it too)." Ends in a space.
    return AboutScreen::tr("Fennory is a lightweight app that removes any formatting or special characters from "
                           "your copied text by hitting the copy-shortcut ");
}

QString trailingText()
{
    //: Follows the copy shortcut drawn as a key; begins with a space.
    return AboutScreen::tr(" twice (or what you set it too).");
}

QFont subheadlineFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    return font;
}

// The chip is drawn as an image so that it keeps its rounded box inside the text flow.
QImage chipImage(const QString &chipText, const QFont &font, qreal scale)
{
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(chipText) + 5 + 5, metrics.height() + 1 + 2);
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(AppTheme::accentColor);
    const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(20, box.height() / 2);
    painter.setPen(QPen(accent, 1));
    painter.setBrush(accent);
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(QPointF(5, 1 + metrics.ascent()), chipText);
    return image;
}
} // namespace

DescriptionParagraph::DescriptionParagraph(QWidget *parent)
    : QWidget(parent)
{
    m_document.setDocumentMargin(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DescriptionParagraph::setStyle(const QFont &font, const QColor &textColor)
{
    m_document.clear();
    const QString chipText = copyShortcutChip();
    m_document.setDefaultFont(font);
    // The paragraph runs the way the window is laid out, whichever script its first word is in.
    QTextOption option = m_document.defaultTextOption();
    option.setTextDirection(layoutDirection());
    m_document.setDefaultTextOption(option);
    const qreal scale = std::max<qreal>(2, devicePixelRatioF());
    m_document.addResource(QTextDocument::ImageResource, QUrl(AboutScreen::chipResource),
                           chipImage(chipText, font, scale));

    QTextCursor cursor(&m_document);
    QTextBlockFormat block;
    block.setLineHeight(138, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat text;
    text.setForeground(textColor);
    cursor.insertText(leadingText(), text);
    QTextImageFormat chip;
    chip.setName(AboutScreen::chipResource);
    chip.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    // The chip's words, for whatever reads the text rather than looking at it.
    chip.setProperty(QTextFormat::ImageAltText, chipText);
    cursor.insertImage(chip);
    cursor.insertText(trailingText(), text);
    // Read as one sentence, the chip's words in its place.
    setAccessibleName(m_document.toPlainText().replace(QChar::ObjectReplacementCharacter,
                                                        chip.property(QTextFormat::ImageAltText).toString().trimmed()));

    m_document.setTextWidth(width());
    updateGeometry();
    update();
}

int DescriptionParagraph::heightForWidth(int width) const
{
    std::unique_ptr<QTextDocument> copy(m_document.clone());
    copy->setTextWidth(width);
    return qCeil(copy->size().height());
}

QSize DescriptionParagraph::sizeHint() const
{
    return QSize(300, heightForWidth(300));
}

void DescriptionParagraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_document.drawContents(&painter, rect());
}

void DescriptionParagraph::resizeEvent(QResizeEvent *)
{
    m_document.setTextWidth(width());
}

QString totalCharsLine(qint64 total)
{
    // The figure is grouped the American way whatever the user's locale.
    const QString figure = QLocale(QLocale::English, QLocale::UnitedStates).toString(total);
    // The plural forms of other languages go by the last digits, which a huge total keeps.
    const int count = total <= std::numeric_limits<int>::max() ? int(total) : int(total % 1000000 + 1000000);
    //: %1 is the number of characters, grouped with commas; the count chooses the plural form.
    return AboutScreen::tr("We've cleaned about %1 characters since you started using this app - "
                           "we hope you enjoy Fennory!",
                           nullptr, count)
        .arg(figure);
}

AboutScreen::AboutScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_theme(container.read(themeProvider))
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *toolbar = new QWidget(this);
    toolbar->setFixedHeight(pageToolbarHeight);
    page->addWidget(toolbar);


    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);

    auto *logo = new QLabel(content);
    logo->setObjectName(QStringLiteral("logo"));
    const qreal scale = std::max<qreal>(2, devicePixelRatioF());
    QPixmap image = QPixmap(QStringLiteral(":/assets/app_logo.png"))
                        .scaledToHeight(qRound(80 * scale), Qt::SmoothTransformation);
    image.setDevicePixelRatio(scale);
    logo->setPixmap(image);
    logo->setFixedHeight(80);
    logo->setAccessibleName(tr("Fennory logo"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    m_description = new DescriptionParagraph(content);
    m_description->setObjectName(QStringLiteral("description"));
    column->addWidget(m_description);
    column->addSpacing(20);

    m_total = new QLabel(content);
    m_total->setObjectName(QStringLiteral("totalLine"));
    m_total->setWordWrap(true);
    column->addWidget(m_total);
    column->addStretch(1);
    // The content keeps its width; a narrower page scrolls it sideways.
    content->setMinimumWidth(300);
    QScrollArea *scroll = pageScrollArea(this, content);
    page->addWidget(scroll, 1);

    connect(m_theme.get(), &AppTheme::changed, this, &AboutScreen::build);
    build();
}

void AboutScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_description->setStyle(QApplication::font(), palette().color(QPalette::WindowText));
}

void AboutScreen::build()
{
    m_description->setStyle(QApplication::font(), palette().color(QPalette::WindowText));
    m_total->setFont(subheadlineFont());
    QPalette grey = m_total->palette();
    grey.setColor(QPalette::WindowText, m_theme->secondaryTextColor());
    m_total->setPalette(grey);
    m_total->clear();
    readTotal();
}

void AboutScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The figure on screen stays until the new one is read: no blank line in between.
    readTotal();
}

void AboutScreen::readTotal()
{
    spawn(showTotal(this, ++m_build), "reading the cleaned total");
}

QCoro::Task<> AboutScreen::showTotal(QPointer<AboutScreen> self, quint64 build)
{
    const qint64 total = co_await getTotalChars();
    // A later build has started its own read; this figure is stale.
    if (!self || self->m_build != build)
        co_return;
    self->m_total->setText(totalCharsLine(total));
}

} // namespace fennory
