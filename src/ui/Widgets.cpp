// SPDX-License-Identifier: GPL-3.0-or-later
#include "Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QResource>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QtEndian>
#include <algorithm>

#include "FailureBox.h"
#include "Fonts.h"

namespace {

// The text box's margin on each side, and the gap between a glyph and its caption.
constexpr int kTextBoxMargin = 2;
constexpr int kGlyphGap = 4;

// A text box as assistive technologies see it: a label whose text can be read and, where the
// box allows it, selected.
class StaticTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StaticTextAccessible(TStaticText* box)
        : QAccessibleWidget(box, QAccessible::StaticText) {}

    // The widget's own text (name, value) and the text interface's ranges are both `text`.
    using QAccessibleWidget::text;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = Box()->Selectable();
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && selectionCount() == 1) {
            *start = Box()->SelectionStart();
            *end = Box()->SelectionEnd();
        }
    }
    int selectionCount() const override {
        return Box()->SelectionStart() < Box()->SelectionEnd() ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Box()->Select(Box()->CursorPosition(), Box()->CursorPosition());
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            Box()->Select(start, end);
        }
    }
    int cursorPosition() const override { return Box()->CursorPosition(); }
    void setCursorPosition(int position) override { Box()->Select(position, position); }
    QString text(int start, int end) const override {
        const QString all = Box()->text();
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(Box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QRect rect = Box()->CharacterRect(offset);
        return rect.isNull() ? rect : QRect(Box()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->OffsetAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    TStaticText* Box() const { return static_cast<TStaticText*>(widget()); }
};

QAccessibleInterface* WidgetLayerAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TStaticText")) {
        return new StaticTextAccessible(static_cast<TStaticText*>(object));
    }
    if (className == QLatin1String("TImage")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

namespace ui {

void InstallAccessibility() {
    QAccessible::installFactory(WidgetLayerAccessible);
}

namespace {

QString ResourcePath(const QString& name, bool doubleSize) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString file = doubleSize ? name.left(dot) + QStringLiteral("@2x") + name.mid(dot) : name;
    return QStringLiteral(":/pictures/") + file;
}

// The pictures are uncompressed 24-bit bitmaps, rows bottom-up; those of the normal pixel ratio
// are stored uncompressed in the program and read where they lie. They skip the generic image
// reader, which probes the format and converts pixel by pixel.
struct Bitmap24 {
    QByteArray bytes;        // the resource's own where it is stored uncompressed, else inflated
    qsizetype firstRow = 0;  // where the first row stored lies: the picture's bottom row
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
};

// False for a bitmap of any other kind.
bool ReadBitmap24(const QByteArray& bytes, Bitmap24& bitmap) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    constexpr qsizetype kHeaders = 54;
    if (bytes.size() < kHeaders || !bytes.startsWith("BM") ||
        qFromLittleEndian<quint32>(data + 14) != 40 ||  // BITMAPINFOHEADER
        qFromLittleEndian<quint16>(data + 28) != 24 ||  // bits per pixel
        qFromLittleEndian<quint32>(data + 30) != 0) {   // BI_RGB
        return false;
    }
    const quint32 offset = qFromLittleEndian<quint32>(data + 10);
    const qint32 width = qFromLittleEndian<qint32>(data + 18);
    const qint32 height = qFromLittleEndian<qint32>(data + 22);
    const qint64 stride = (qint64{width} * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || width > 0x4000 || height > 0x4000 ||
        offset + stride * height > bytes.size()) {
        return false;
    }
    bitmap = {bytes, offset, width, height, stride};
    return true;
}

// The picture's rows from `top` on, columns from `left` on, into `into` from its first row.
void DecodeRows(const Bitmap24& bitmap, int top, int left, int rows, QImage& into) {
    const auto* data = reinterpret_cast<const uchar*>(bitmap.bytes.constData());
    for (int y = 0; y < rows; ++y) {
        const qsizetype start =
            bitmap.firstRow + bitmap.stride * (bitmap.height - 1 - top - y) + 3 * qsizetype(left);
        auto* out = reinterpret_cast<QRgb*>(into.scanLine(y));
        for (qsizetype x = 0; x < into.width(); ++x) {
            const uchar* pixel = data + start + 3 * x;
            out[x] = qRgb(pixel[2], pixel[1], pixel[0]);
        }
    }
}

// A null image: no such resource.
QImage ReadBitmap(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) {
        return {};
    }
    const QByteArray bytes = resource.uncompressedData();
    Bitmap24 bitmap;
    if (!ReadBitmap24(bytes, bitmap)) {
        return QImage::fromData(bytes);
    }
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    DecodeRows(bitmap, 0, 0, bitmap.height, image);
    return image;
}

QImage LoadImage(const QString& name, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        QImage image = ReadBitmap(ResourcePath(name, true));
        if (!image.isNull()) {
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return ReadBitmap(ResourcePath(name, false));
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

bool DrawPictureInBands(QPainter& painter, const QString& name, const QRect& area,
                        qreal devicePixelRatio) {
    if (devicePixelRatio != 1.0) {
        return false;
    }
    const QResource resource(ResourcePath(name, false));
    Bitmap24 bitmap;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        !ReadBitmap24(resource.uncompressedData(), bitmap)) {
        return false;
    }
    const QRect pixels = area & QRect(0, 0, bitmap.width, bitmap.height);
    if (pixels.isEmpty()) {
        return true;
    }
    constexpr int kBandRows = 32;
    QImage band(pixels.width(), std::min(kBandRows, pixels.height()), QImage::Format_RGB32);
    for (int top = pixels.top(); top <= pixels.bottom(); top += band.height()) {
        const int rows = std::min(band.height(), pixels.bottom() + 1 - top);
        DecodeRows(bitmap, top, pixels.left(), rows, band);
        painter.drawImage(QPoint(pixels.left(), top), band, QRect(0, 0, pixels.width(), rows));
    }
    return true;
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
    const QString old = m_text;
    m_text = text;
    m_anchor = m_cursor = 0;
    m_dragging = false;
    if (m_autoSize) {
        AdjustToText();
    }
    UpdateAccessibleName();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, m_text);
        QAccessible::updateAccessibility(&event);
    }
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

// The text as shown, after its prefix: "Torque: 215.196 Nm"; only the prefix while blank.
void TStaticText::UpdateAccessibleName() {
    const QString shown = m_text.trimmed();
    if (m_accessiblePrefix.isEmpty() || shown.isEmpty()) {
        setAccessibleName(shown.isEmpty() ? m_accessiblePrefix : shown);
    } else {
        setAccessibleName(m_accessiblePrefix + QStringLiteral(": ") + shown);
    }
}

void TStaticText::MakeSelectable() {
    m_selectable = true;
    // Like a selectable label: a click gives the focus, Tab does not.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
}

void TStaticText::SetMenuTexts(const QString& copy, const QString& selectAll) {
    m_copyText = copy;
    m_selectAllText = selectAll;
}

void TStaticText::Select(int anchor, int cursor) {
    if (!m_selectable) {
        return;
    }
    const int size = int(m_text.size());
    anchor = std::clamp(anchor, 0, size);
    cursor = std::clamp(cursor, 0, size);
    if (anchor == m_anchor && cursor == m_cursor) {
        return;
    }
    m_anchor = anchor;
    m_cursor = cursor;
    update();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, SelectionStart(), SelectionEnd());
        event.setCursorPosition(m_cursor);
        QAccessible::updateAccessibility(&event);
    }
}

QString TStaticText::SelectedText() const {
    return m_text.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

QRect TStaticText::TextArea() const {
    if (m_autoSize) {
        return rect().adjusted(kTextBoxMargin, 0, -kTextBoxMargin, 0);
    }
    return contentsRect();
}

int TStaticText::TextFlags() const {
    return int(m_alignment) | Qt::TextSingleLine;
}

QRectF TStaticText::TextBounds() const {
    return QFontMetricsF(font()).boundingRect(QRectF(TextArea()), TextFlags(), m_text);
}

qreal TStaticText::BoundaryX(int offset) const {
    return TextBounds().left() + QFontMetricsF(font()).horizontalAdvance(m_text.left(offset));
}

QRect TStaticText::CharacterRect(int offset) const {
    if (offset < 0 || offset >= m_text.size()) {
        return {};
    }
    const QRectF bounds = TextBounds();
    return QRectF(QPointF(BoundaryX(offset), bounds.top()),
                  QPointF(BoundaryX(offset + 1), bounds.bottom()))
        .toAlignedRect();
}

int TStaticText::OffsetAt(const QPoint& point) const {
    // The nearest boundary between two characters as the user sees them.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    int best = 0;
    qreal bestDistance = std::abs(BoundaryX(0) - point.x());
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        const qreal distance = std::abs(BoundaryX(int(at)) - point.x());
        if (distance < bestDistance) {
            best = int(at);
            bestDistance = distance;
        }
    }
    return best;
}

void TStaticText::Copy() const {
    if (SelectionStart() < SelectionEnd()) {
        QGuiApplication::clipboard()->setText(SelectedText());
    }
}

bool TStaticText::event(QEvent* event) {
    // Copying and selecting keys belong to the box while it has the focus.
    if (m_selectable && event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) ||
         SelectionAfter(static_cast<QKeyEvent*>(event)))) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

void TStaticText::mousePressEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton) {
        return QFrame::mousePressEvent(event);
    }
    const int offset = OffsetAt(event->position().toPoint());
    Select((event->modifiers() & Qt::ShiftModifier) ? m_anchor : offset, offset);
    m_dragging = true;
}

void TStaticText::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        return QFrame::mouseMoveEvent(event);
    }
    Select(m_anchor, OffsetAt(event->position().toPoint()));
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) {
        return QFrame::mouseReleaseEvent(event);
    }
    m_dragging = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && SelectionStart() < SelectionEnd()) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}

// A double click selects the run of characters under the pointer up to the next blanks: the
// number or the unit.
void TStaticText::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton || m_text.isEmpty()) {
        return QFrame::mouseDoubleClickEvent(event);
    }
    int at = OffsetAt(event->position().toPoint());
    if (at == m_text.size() || (at > 0 && BoundaryX(at) > event->position().x())) {
        --at;
    }
    const bool blank = m_text[at].isSpace();
    int start = at;
    int end = at + 1;
    while (start > 0 && m_text[start - 1].isSpace() == blank) {
        --start;
    }
    while (end < m_text.size() && m_text[end].isSpace() == blank) {
        ++end;
    }
    Select(start, end);
    m_dragging = true;
}

std::optional<std::pair<int, int>> TStaticText::SelectionAfter(QKeyEvent* key) const {
    const int size = int(m_text.size());
    const auto next = [this](int from, int step) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
        finder.setPosition(from);
        const qsizetype to = step > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
        return to < 0 ? from : int(to);
    };
    const auto at = [](int offset) { return std::pair{offset, offset}; };
    if (key->matches(QKeySequence::SelectAll)) {
        return std::pair{0, size};
    }
    if (key->matches(QKeySequence::SelectNextChar)) {
        return std::pair{m_anchor, next(m_cursor, 1)};
    }
    if (key->matches(QKeySequence::SelectPreviousChar)) {
        return std::pair{m_anchor, next(m_cursor, -1)};
    }
    if (key->matches(QKeySequence::SelectStartOfLine) ||
        key->matches(QKeySequence::SelectStartOfDocument)) {
        return std::pair{m_anchor, 0};
    }
    if (key->matches(QKeySequence::SelectEndOfLine) ||
        key->matches(QKeySequence::SelectEndOfDocument)) {
        return std::pair{m_anchor, size};
    }
    if (key->matches(QKeySequence::MoveToNextChar)) {
        return at(SelectionStart() < SelectionEnd() ? SelectionEnd() : next(m_cursor, 1));
    }
    if (key->matches(QKeySequence::MoveToPreviousChar)) {
        return at(SelectionStart() < SelectionEnd() ? SelectionStart() : next(m_cursor, -1));
    }
    if (key->matches(QKeySequence::MoveToStartOfLine)) {
        return at(0);
    }
    if (key->matches(QKeySequence::MoveToEndOfLine)) {
        return at(size);
    }
    return std::nullopt;
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
    if (!m_selectable) {
        return QFrame::keyPressEvent(event);
    }
    if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (const auto selection = SelectionAfter(event)) {
        Select(selection->first, selection->second);
    } else {
        QFrame::keyPressEvent(event);
    }
}

// The selection goes with the focus, so an unfocused box always looks as it did; it stays
// while the context menu is open or another window is active.
void TStaticText::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        Select(m_cursor, m_cursor);
    }
    QFrame::focusOutEvent(event);
}

void TStaticText::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_selectable || m_copyText.isEmpty()) {
        return QFrame::contextMenuEvent(event);
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(m_copyText, this, [this] { Copy(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(SelectionStart() < SelectionEnd());
    QAction* all = menu.addAction(m_selectAllText, this, [this] { Select(0, int(m_text.size())); });
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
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
    const QRect area = TextArea();
    painter.drawText(area, TextFlags(), m_text);
    if (SelectionStart() == SelectionEnd()) {
        return;
    }
    // The selected characters again, over the highlight, clipped to it.
    const QRectF bounds = TextBounds();
    const QRectF marked(QPointF(BoundaryX(SelectionStart()), bounds.top()),
                        QPointF(BoundaryX(SelectionEnd()), bounds.bottom()));
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(marked, palette().brush(group, QPalette::Highlight));
    painter.setClipRect(marked);
    painter.setPen(palette().color(group, QPalette::HighlightedText));
    painter.drawText(area, TextFlags(), m_text);
}

namespace {

// The application's style, except that a field's panel comes from the field's kept picture.
class PanelStyle : public QProxyStyle {
public:
    explicit PanelStyle(const QString& key) : QProxyStyle(key) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        auto* field = element == PE_PanelLineEdit ? qobject_cast<const TEdit*>(widget) : nullptr;
        if (field && field->testAttribute(Qt::WA_OpaquePaintEvent) && field->style() == this) {
            field->DrawPanel(baseStyle(), option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// One for all fields, made when the first is; it lives as long as the application.
QStyle* FieldStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new PanelStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style.data();
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setStyle(FieldStyle());
}

void TEdit::DrawPanel(const QStyle* style, const QStyleOption* option, QPainter* painter) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const PanelKey key{m_beneathCount,
                       option->rect,
                       int(option->state),
                       option->palette.cacheKey(),
                       int(option->palette.currentColorGroup()),
                       int(option->direction),
                       frame ? frame->lineWidth : -1,
                       frame ? int(frame->features) : -1};
    if (m_panel.isNull() || key != m_panelKey) {
        m_panelKey = key;
        m_panel = m_beneath.copy();
        QPainter panelPainter(&m_panel);
        style->drawPrimitive(QStyle::PE_PanelLineEdit, option, &panelPainter, this);
    }
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(0, 0, m_panel);
    painter->restore();
}

std::vector<TEdit::Layer> TEdit::BeneathKey() const {
    std::vector<Layer> key;
    for (const QWidget* widget = this; widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        Layer layer{widget,
                    mapTo(widget, QPoint(0, 0)),
                    widget->size(),
                    widget->style(),
                    widget->palette().cacheKey(),
                    int(widget->palette().currentColorGroup()),
                    widget->font(),
                    widget->isEnabled(),
                    widget->autoFillBackground(),
                    int(widget->backgroundRole()),
                    int(widget->layoutDirection()),
                    {},
                    0};
        // Where a group box draws its frame depends on its caption and these.
        if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            layer.title = box->title();
            layer.groupBoxState = int(box->isFlat()) | int(box->isCheckable()) << 1 |
                                  int(box->isChecked()) << 2 | int(box->alignment()) << 3;
        }
        key.push_back(std::move(layer));
    }
    return key;
}

std::vector<QWidget*> TEdit::WatchAncestors() {
    std::vector<QWidget*> ancestors;
    for (QWidget* widget = parentWidget(); widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        ancestors.push_back(widget);
    }
    for (const QPointer<QWidget>& watched : m_watched) {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    m_watched.assign(ancestors.begin(), ancestors.end());
    for (QWidget* ancestor : ancestors) {
        ancestor->installEventFilter(this);
    }
    return ancestors;
}

void TEdit::DrawBeneath() {
    ++m_beneathCount;
    m_ratio = devicePixelRatioF();
    m_beneath = QImage(size() * m_ratio, QImage::Format_ARGB32_Premultiplied);
    m_beneath.setDevicePixelRatio(m_ratio);
    m_beneath.fill(Qt::transparent);
    const std::vector<QWidget*> ancestors = WatchAncestors();
    QPainter painter(&m_beneath);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        QWidget* ancestor = *it;
        // Only the window fills its background where no widget asks for it.
        ancestor->render(
            &painter, QPoint(0, 0), QRegion(QRect(mapTo(ancestor, QPoint(0, 0)), size())),
            ancestor->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
}

// Opaque, the field is no longer repainted with its ancestors: from then on it watches them.
void TEdit::BecomeOpaque() {
    WatchAncestors();
    m_key = BeneathKey();  // what Qt drew beneath it, for the watch to compare with
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TEdit::paintEvent(QPaintEvent* event) {
    if (!m_painted) {
        // Qt has painted the ancestors beneath the field for this frame already; making the
        // pictures now would draw them all again on the way to the window's first frame.
        m_painted = true;
        QMetaObject::invokeMethod(this, "BecomeOpaque", Qt::QueuedConnection);
    }
    // Cleared, the field is drawn over its ancestors by Qt as any line edit is.
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        std::vector<Layer> key = BeneathKey();
        if (m_beneath.isNull() || key != m_key || devicePixelRatioF() != m_ratio) {
            m_key = std::move(key);
            DrawBeneath();
        }
        // The stand-in style draws the panel over it, and with it this picture.
        if (style() != FieldStyle()) {
            QPainter painter(this);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, m_beneath);
        }
    }
    QLineEdit::paintEvent(event);
}

bool TEdit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::ActivationChange:
        case QEvent::Resize:
            update();
            break;
        case QEvent::Paint:
            // Anything else the key holds, a group box's caption, shows when the ancestor
            // repaints itself; the field follows in the next frame.
            if (!m_key.empty() && BeneathKey() != m_key) {
                update();
            }
            break;
        default:
            break;
    }
    return QLineEdit::eventFilter(watched, event);
}

// Qt moves an opaque widget by copying its pixels, corners and all, to the new place.
void TEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    update();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QString& name) {
    m_picture.SetName(name);
    update();
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (!ui::DrawPictureInBands(painter, m_picture.Name(), event->rect(), ratio)) {
        painter.drawPixmap(0, 0, m_picture.For(ratio));
    }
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
