#pragma once

#include "ui/kit/AttributedText.h"

#include <QAbstractButton>
#include <QColor>
#include <QLineF>
#include <QMarginsF>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <optional>

namespace qv {

// The kit's self-drawn push button: a filled, optionally rounded body with a darker strip under it,
// an arrow notch marking the selected button of a group, a title in one of five layouts, a tinted
// or plain image and a line decoration. Drawn with y growing downwards.
class QVXFlatButton : public QAbstractButton {
    Q_OBJECT
public:
    using ClickHandler = std::function<void()>;

    // The toolkit's values: 2 left, 3 right; any other value spreads a set image over the body.
    enum class ImagePosition { NoImage = 0, ImageOnly = 1, ImageLeft = 2, ImageRight = 3, ImageOverlaps = 6 };
    // The toolkit's paragraph alignments; Right also selects the right-aligned layout.
    enum TextAlign { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustified = 3, AlignNatural = 4 };

    enum class Outline { RoundedRect, NotchedTop, NotchedBottom };
    enum class TitleLayout { AlignBottom, Right, MarginLeft, ForceCenterY, Centered };

    // Where one paint puts everything, at the current property values.
    struct Geometry {
        qreal inset = 0;
        qreal radius = 0;
        QRectF body;
        bool bordered = false;
        Outline outline = Outline::RoundedRect;
        // Only for the bordered fill.
        QRectF borderRect;
        QPainterPath borderShape;
        QColor borderFill;
        QRectF faceRect;
        QPainterPath faceShape;
        qreal shapeRadius = 0; // of the rounded rectangles
        QColor faceFill;
        TitleLayout titleLayout = TitleLayout::Centered;
        QRectF titleBox;
        // ForceCenterY only: the title fits and is drawn on one line from this point.
        bool titleAtPoint = false;
        QPointF titlePoint;
        bool titleTruncated = false;
        bool drawsText = true;
        QRectF attributedRect; // when attributedText is set
        QRectF imageBox;       // empty without an image
        QList<QLineF> decoration;
    };

    explicit QVXFlatButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // With showBottomBorder, borderColor becomes the colour half-way to black.
    void setColor(const QColor& color);
    std::optional<QColor> selectedColor() const { return m_selectedColor; }
    void setSelectedColor(std::optional<QColor> color) { m_selectedColor = color; }
    std::optional<QColor> selectionColor() const { return m_selectionColor; }
    void setSelectionColor(std::optional<QColor> color) { m_selectionColor = color; }
    std::optional<QColor> imageColor() const { return m_imageColor; }
    void setImageColor(std::optional<QColor> color) { m_imageColor = color; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QColor decoColor() const { return m_decoColor; }
    void setDecoColor(const QColor& color) { m_decoColor = color; }
    std::optional<QColor> borderColor() const { return m_borderColor; }
    void setBorderColor(std::optional<QColor> color) { m_borderColor = color; }
    // The title is the button's text().
    std::optional<AttributedText> attributedText() const { return m_attributedText; }
    void setAttributedText(std::optional<AttributedText> text);
    int textAlign() const { return m_textAlign; }
    void setTextAlign(int align) { m_textAlign = align; }
    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF& insets) { m_insets = insets; }
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius) { m_cornerRadius = radius; }
    bool showBottomBorder() const { return m_showBottomBorder; }
    void setShowBottomBorder(bool on) { m_showBottomBorder = on; }
    bool notRounded() const { return m_notRounded; }
    void setNotRounded(bool on) { m_notRounded = on; }
    // The button's own selected state, apart from the checked state.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool arrowTop() const { return m_arrowTop; }
    void setArrowTop(bool on) { m_arrowTop = on; }
    bool arrowBottom() const { return m_arrowBottom; }
    void setArrowBottom(bool on) { m_arrowBottom = on; }
    bool alignBottom() const { return m_alignBottom; }
    void setAlignBottom(bool on) { m_alignBottom = on; }
    bool marginLeft() const { return m_marginLeft; }
    void setMarginLeft(bool on) { m_marginLeft = on; }
    bool forceCenterY() const { return m_forceCenterY; }
    void setForceCenterY(bool on) { m_forceCenterY = on; }
    // On: a disabled button keeps full opacity.
    bool dimWhenDisabled() const { return m_dimWhenDisabled; }
    void setDimWhenDisabled(bool on);
    int decoration() const { return m_decoration; }
    void setDecoration(int decoration) { m_decoration = decoration; }
    // Runs after a click: a press released inside the enabled button.
    ClickHandler clickHandler() const { return m_clickHandler; }
    void setClickHandler(ClickHandler handler) { m_clickHandler = std::move(handler); }

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position) { m_imagePosition = position; }

    // 0.5 while disabled unless dimWhenDisabled, else 1.
    qreal alphaValue() const { return m_alphaValue; }

    Geometry geometryForRect(const QRectF& bounds, bool highlighted) const;
    // The image as drawn, tinted by the selection rules.
    QPixmap shownImage() const;
    QColor titleColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The button's own action, before the click handler.
    virtual void action() {}

private:
    void updateAlpha();
    void drawTitleInBox(QPainter& p, const QRectF& box, bool truncateLast) const;

    QColor m_color = Qt::white;
    std::optional<QColor> m_selectedColor;
    std::optional<QColor> m_selectionColor;
    std::optional<QColor> m_imageColor;
    QColor m_textColor;
    QColor m_decoColor = Qt::white;
    std::optional<QColor> m_borderColor;
    std::optional<AttributedText> m_attributedText;
    int m_textAlign = AlignCenter;
    QMarginsF m_insets;
    float m_cornerRadius = 0;
    bool m_showBottomBorder = true;
    bool m_notRounded = false;
    bool m_selected = false;
    bool m_arrowTop = false;
    bool m_arrowBottom = false;
    bool m_alignBottom = false;
    bool m_marginLeft = false;
    bool m_forceCenterY = false;
    bool m_dimWhenDisabled = false;
    int m_decoration = 0;
    ClickHandler m_clickHandler;
    QPixmap m_image;
    ImagePosition m_imagePosition = ImagePosition::ImageLeft;
    qreal m_alphaValue = 1.0;
};

} // namespace qv
