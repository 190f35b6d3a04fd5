// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>
#include <memory>

class QLabel;

namespace fennory {

class AppTheme;

// The description with its inline shortcut chip: a rich-text document that wraps to the width
// it is given.
class DescriptionParagraph : public QWidget
{
    Q_OBJECT
public:
    explicit DescriptionParagraph(QWidget *parent = nullptr);
    void setStyle(const QFont &font, const QColor &textColor);
    QTextDocument &document() { return m_document; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTextDocument m_document;
};

// The line under the description, for a total of `total` cleaned characters.
QString totalCharsLine(qint64 total);

class AboutScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AboutScreen(ProviderContainer &container = sharedState(), QWidget *parent = nullptr);

    static inline const QString chipResource = QStringLiteral("fennory:shortcut-chip");

protected:
    // New colours restyle the description; the total stays as it was read.
    void changeEvent(QEvent *event) override;
    // Shown with the window or entered from the sidebar: the total may have grown meanwhile.
    void showEvent(QShowEvent *event) override;

private:
    // Styles the page for the current theme and reads the total again.
    void build();
    // Reads the total and shows it once read, unless a later read has started by then.
    void readTotal();
    static QCoro::Task<> showTotal(QPointer<AboutScreen> self, quint64 build);

    std::shared_ptr<AppTheme> m_theme;
    DescriptionParagraph *m_description = nullptr;
    QLabel *m_total = nullptr;
    quint64 m_build = 0;
};

} // namespace fennory
