// SPDX-License-Identifier: GPL-3.0-or-later
#include "Widgets.h"

#include <QAccessible>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "FailureBox.h"
#include "Fonts.h"

namespace {

// The text box's margin on each side, and the gap between a glyph and its caption.
constexpr int kTextBoxMargin = 2;
constexpr int kGlyphGap = 4;

}  // namespace

namespace ui {

namespace {

QString ResourcePath(const QString& name, bool doubleSize) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString file = doubleSize ? name.left(dot) + QStringLiteral("@2x") + name.mid(dot) : name;
    return QStringLiteral(":/pictures/") + file;
}

QImage LoadImage(const QString& name, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        QImage image(ResourcePath(name, true));
        if (!image.isNull()) {
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return QImage(ResourcePath(name, false));
}

}  // namespace

QPixmap LoadPicture(const QString& name, qreal devicePixelRatio) {
    return QPixmap::fromImage(LoadImage(name, devicePixelRatio));
}

QPixmap LoadGlyph(const QString& name, qreal devicePixelRatio) {
    QImage image = LoadImage(name, devicePixelRatio);
    if (image.isNull()) {
        return {};
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == transparent) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QPixmap::fromImage(image);
}

void CachedPicture::SetName(const QString& name) {
    m_name = name;
    m_pixmap = QPixmap();
    m_ratio = 0;
}

const QPixmap& CachedPicture::For(qreal devicePixelRatio) {
    if (devicePixelRatio != m_ratio) {
        m_ratio = devicePixelRatio;
        m_pixmap =
            m_glyph ? LoadGlyph(m_name, devicePixelRatio) : LoadPicture(m_name, devicePixelRatio);
    }
    return m_pixmap;
}

void WriteText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) {
        edit->setText(text);
    }
}

}  // namespace ui

TStaticText::TStaticText(QWidget* parent) : QFrame(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TStaticText::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    if (m_autoSize) {
        AdjustToText();
    }
    UpdateAccessibleName();
    update();
}

void TStaticText::setAutoSize(bool on) {
    m_autoSize = on;
    if (on) {
        AdjustToText();
    }
}

void TStaticText::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void TStaticText::SetAccessiblePrefix(const QString& prefix) {
    m_accessiblePrefix = prefix;
    UpdateAccessibleName();
}

void TStaticText::UpdateAccessibleName() {
    const QString shown = m_text.trimmed();
    setAccessibleName(m_accessiblePrefix.isEmpty() || shown.isEmpty()
                          ? (shown.isEmpty() ? m_accessiblePrefix : shown)
                          : m_accessiblePrefix + u' ' + shown);
}

void TStaticText::AdjustToText() {
    const int width = fontMetrics().horizontalAdvance(m_text) + 2 * kTextBoxMargin;
    const int height = ui::TahomaLineHeight(font().pixelSize()) + 2 * kTextBoxMargin;
    resize(width, height);
}

void TStaticText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && m_autoSize) {
        AdjustToText();
    }
    QFrame::changeEvent(event);
}

void TStaticText::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QRect area = contentsRect();
    if (m_autoSize) {
        area = rect().adjusted(kTextBoxMargin, 0, -kTextBoxMargin, 0);
    }
    painter.drawText(area, int(m_alignment) | Qt::TextSingleLine, m_text);
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QString& name) {
    m_picture.SetName(name);
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture.For(devicePixelRatioF()));
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
}

void TSpeedButton::setGlyph(const QString& name) {
    m_glyph.SetName(name);
    update();
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    const QPixmap& pixmap = m_glyph.For(devicePixelRatioF());
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QSize glyph = pixmap.deviceIndependentSize().toSize();
    const int textWidth =
        text().isEmpty() ? 0 : kGlyphGap + fontMetrics().horizontalAdvance(text());
    const int total = glyph.width() + textWidth;
    const int shift = isDown() ? 1 : 0;
    const int left = (width() - total) / 2 + shift;
    painter.drawPixmap(left, (height() - glyph.height()) / 2 + shift, pixmap);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        const QRect textRect(left + glyph.width() + kGlyphGap, shift, textWidth - kGlyphGap,
                             height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
}

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        button->setIconSize(QSize(7, 4));
        layout->addWidget(button);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    ui::GuardedConnect(m_up, &QToolButton::clicked, this, [this](bool) { Step(1); });
    ui::GuardedConnect(m_down, &QToolButton::clicked, this, [this](bool) { Step(-1); });
}

void TUpDown::SetBuddy(QLineEdit* edit) {
    m_buddy = edit;
    ui::WriteText(edit, QString::number(m_position));
}

void TUpDown::Step(int delta) {
    if (!m_buddy) {
        return;
    }
    // A field that holds no whole number in range steps from the last position.
    bool ok = false;
    const int current = m_buddy->text().toInt(&ok);
    if (ok && current >= m_minimum && current <= m_maximum) {
        m_position = current;
    }
    m_position = std::clamp(m_position + delta, m_minimum, m_maximum);
    ui::WriteText(m_buddy, QString::number(m_position));
}
