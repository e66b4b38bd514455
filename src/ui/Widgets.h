// SPDX-License-Identifier: GPL-3.0-or-later
// Our small widget layer where Qt has no direct match: a text box that sizes itself to its text,
// a picture drawn at its natural size, a tool button with a glyph and caption, spin buttons
// attached to a line edit, and a line edit that typing repaints alone.
#pragma once

#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QStyleOption;
class QToolButton;

namespace ui {

// A picture from the program's resources, crisp on high-DPI screens when a "@2x" file exists.
QPixmap LoadPicture(const QString& name, qreal devicePixelRatio);

// Draws the part `area` of a picture on a device of pixel ratio 1 a band of rows at a time, from
// the resource where it lies: the whole picture is never held decoded. False, and nothing drawn,
// at any other ratio, for a compressed resource or for a picture that is not a 24-bit bitmap.
bool DrawPictureInBands(QPainter& painter, const QString& name, const QRect& area,
                        qreal devicePixelRatio);

// A glyph whose bottom-left pixel's colour is transparent.
QPixmap LoadGlyph(const QString& name, qreal devicePixelRatio);

// A picture from the resources by name, loaded again only when the screen's pixel ratio changes.
class CachedPicture {
public:
    // A glyph has the colour of its bottom-left pixel made transparent.
    explicit CachedPicture(bool glyph) : m_glyph(glyph) {}
    const QString& Name() const { return m_name; }
    void SetName(const QString& name);
    const QPixmap& For(qreal devicePixelRatio);

private:
    bool m_glyph;
    QString m_name;
    QPixmap m_pixmap;
    qreal m_ratio = 0;  // the ratio m_pixmap was made for; 0: not loaded yet
};

// Gives the widget layer's classes their roles for assistive technologies: text boxes are
// labels whose text can be read (and selected, where the box allows it), pictures are
// graphics. Safe to call more than once.
void InstallAccessibility();

// Writes a field's text only when it differs: an equal write would still move the cursor,
// drop the selection and clear undo, and must raise no change event.
void WriteText(QLineEdit* edit, const QString& text);

}  // namespace ui

// A line edit that paints every pixel of its rectangle, so that typing repaints the field alone
// and not the group boxes and the window behind it. What its rounded corners let through is drawn
// from a picture of its ancestors, each drawn by itself as Qt would draw it there, kept until the
// field's place, size or pixel ratio or the style, palette, font, state, size or group box
// caption of the field or an ancestor changes. Qt repaints no opaque child when its parent
// changes, so the field watches its ancestors for that. Nothing but its ancestors may lie beneath
// it. The field's panel, the same for every text, is kept as a picture too, drawn over that of
// its ancestors by the application's style through a stand-in style that only the field uses.
// The field's first paint, which comes with the window's first frame, is Qt's own, over the
// ancestors Qt paints beneath it; the pictures are made at its next paint.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);
    // Draws the panel as the style would, from the kept picture; for the stand-in style.
    void DrawPanel(const QStyle* style, const QStyleOption* option, QPainter* painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the picture beneath depends on, for the field and each ancestor up to the window.
    struct Layer {
        const QWidget* widget;
        QPoint fieldAt;
        QSize size;
        const QStyle* style;
        qint64 palette;
        int colourGroup;
        QFont font;
        bool enabled;
        bool autoFill;
        int backgroundRole;
        int direction;
        QString title;
        int groupBoxState;
        bool operator==(const Layer&) const = default;
    };
    // What the panel depends on besides the picture beneath.
    struct PanelKey {
        quint64 beneath = 0;
        QRect rect;
        int state = 0;
        qint64 palette = 0;
        int colourGroup = 0;
        int direction = 0;
        int lineWidth = 0;
        int features = 0;
        bool operator==(const PanelKey&) const = default;
    };
    std::vector<Layer> BeneathKey() const;
    Q_INVOKABLE void BecomeOpaque();
    // The ancestors up to the window, now watched for changes.
    std::vector<QWidget*> WatchAncestors();
    void DrawBeneath();

    QImage m_beneath;
    quint64 m_beneathCount = 0;  // pictures beneath drawn so far
    qreal m_ratio = 0;
    std::vector<Layer> m_key;
    std::vector<QPointer<QWidget>> m_watched;
    mutable QImage m_panel;
    mutable PanelKey m_panelKey;
    bool m_painted = false;
};

// A one-line text. Either sized to its text (left and top stay; width = text width + 4,
// height = line height + 4, again after every change of text) or of fixed size with the text
// aligned inside. Takes no focus unless its text is selectable; then a click gives it the focus
// (Tab still passes it by) and the mouse and the keyboard select and copy the text, which looks
// exactly as before while nothing is selected.
class TStaticText : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit TStaticText(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // What a screen reader says before the text, e.g. the row caption.
    void SetAccessiblePrefix(const QString& prefix);
    void AdjustToText();

    bool Selectable() const { return m_selectable; }
    void MakeSelectable();
    // The entries of the context menu of a selectable text.
    void SetMenuTexts(const QString& copy, const QString& selectAll);
    // The selection as character offsets, start <= end; empty when start == end.
    int SelectionStart() const { return std::min(m_anchor, m_cursor); }
    int SelectionEnd() const { return std::max(m_anchor, m_cursor); }
    int CursorPosition() const { return m_cursor; }
    // Selects from `anchor` to `cursor` (clamped to the text); a selectable box only.
    void Select(int anchor, int cursor);
    QString SelectedText() const;
    // Where character `offset` is drawn, and the offset of the character boundary nearest to
    // `point`, both in the box's coordinates.
    QRect CharacterRect(int offset) const;
    int OffsetAt(const QPoint& point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateAccessibleName();
    QRect TextArea() const;
    int TextFlags() const;
    // Left edge of the laid-out text and its x at each character boundary.
    QRectF TextBounds() const;
    qreal BoundaryX(int offset) const;
    void Copy() const;
    // The selection, as anchor and cursor, after a key that moves or selects; nothing for any
    // other key (copying is one of them).
    std::optional<std::pair<int, int>> SelectionAfter(QKeyEvent* key) const;

    QString m_text;
    QString m_accessiblePrefix;
    QString m_copyText;
    QString m_selectAllText;
    bool m_autoSize = false;
    bool m_selectable = false;
    bool m_dragging = false;
    int m_anchor = 0;
    int m_cursor = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A bitmap drawn at its natural size from the top-left corner: not stretched, not centred.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget* parent = nullptr);
    QString picture() const { return m_picture.Name(); }
    void setPicture(const QString& name);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ui::CachedPicture m_picture{false};
};

// A raised push button with a glyph and an optional caption; glyph and caption are centred
// together with 4 pixels between them. Takes no focus; click() runs its handler like a mouse
// click.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)

public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    QString glyph() const { return m_glyph.Name(); }
    void setGlyph(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::CachedPicture m_glyph{true};
};

// A pair of vertical arrows fixed to the right of a line edit. Steps the whole number in the
// field by 1 between its minimum and maximum, without wrapping, and writes it back as plain
// digits. Takes no focus.
class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)

public:
    explicit TUpDown(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    void setMinimum(int value) { m_minimum = value; }
    int maximum() const { return m_maximum; }
    void setMaximum(int value) { m_maximum = value; }
    int position() const { return m_position; }
    void setPosition(int value) { m_position = value; }

    // Attaches the field; writes the start position into it.
    void SetBuddy(QLineEdit* edit);
    QLineEdit* Buddy() const { return m_buddy; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    // One step up (+1) or down (-1). The write into the field runs its change handler.
    void Step(int delta);

private:
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
};
