#pragma once

#include "ui/kit/AttributedText.h"

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTextLayout>
#include <QVariant>

#include <functional>
#include <optional>

class QTimer;

namespace qv {

// The interface's push button: a rounded body with a drop shadow, an image beside, above or behind
// the title, a subtitle, an optional secondary button at the right end, closure handlers, a
// selection state, a count-down and an avatar mode. Setting a property never redraws; callers
// ask for a redraw, and every paint reads the properties afresh.
class QVXRoundedButton : public QAbstractButton {
    Q_OBJECT
public:
    using Handler = std::function<void(QVXRoundedButton*)>;

    // Where the image goes relative to the title; the values of the usual toolkit enumeration.
    enum class ImagePosition {
        NoImage = 0,
        ImageOnly = 1,
        ImageLeft = 2,
        ImageRight = 3,
        ImageBelow = 4,
        ImageAbove = 5,
        ImageOverlaps = 6
    };

    // Where one paint puts everything; the image rectangles are set when an image is drawn.
    struct Geometry {
        enum class ImageKind { None, Framed, FramedCentered, Free, Above, Fill, Centered };
        QRectF body;
        qreal bodyHeight = 0; // before the pressed inset
        qreal radius = 0;
        qreal scale = 1;
        QRectF textArea;
        ImageKind imageKind = ImageKind::None;
        QRectF imageRect;
        QRectF imageFrame;
        qreal imageFrameRadius = 0;
        bool hasRightButton = false;
        QRectF btnRightImageRect;
        QRectF btnRightRect;
    };

    explicit QVXRoundedButton(QWidget* parent = nullptr);
    // A button created with a frame; only such a button can size itself to its title.
    explicit QVXRoundedButton(const QRect& frame, QWidget* parent = nullptr);
    ~QVXRoundedButton() override;

    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 id) { m_playerID = id; }
    Handler clickHandler() const { return m_clickHandler; }
    void setClickHandler(Handler h) { m_clickHandler = std::move(h); }
    Handler dragHandler() const { return m_dragHandler; }
    void setDragHandler(Handler h) { m_dragHandler = std::move(h); }
    Handler btnRightHandler() const { return m_btnRightHandler; }
    void setBtnRightHandler(Handler h) { m_btnRightHandler = std::move(h); }
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; }
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& c) { m_selectionColor = c; }
    double selectionColorFraction() const { return m_selectionColorFraction; }
    void setSelectionColorFraction(double f) { m_selectionColorFraction = f; }
    double offsetSelection() const { return m_offsetSelection; }
    void setOffsetSelection(double o) { m_offsetSelection = o; }
    bool isToggle() const { return m_isToggle; }
    void setIsToggle(bool b) { m_isToggle = b; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool b) { m_isSelected = b; }
    bool typeOnOff() const { return m_typeOnOff; }
    void setTypeOnOff(bool b) { m_typeOnOff = b; }
    bool hasPressed() const { return m_hasPressed; }
    void setHasPressed(bool b) { m_hasPressed = b; }
    double radius() const { return m_radius; }
    void setRadius(double r) { m_radius = r; }
    bool textIsCentered() const { return m_textIsCentered; }
    void setTextIsCentered(bool b) { m_textIsCentered = b; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double w) { m_borderWidth = w; }
    std::optional<QColor> borderColor() const { return m_borderColor; }
    void setBorderColor(std::optional<QColor> c) { m_borderColor = c; }
    bool common() const { return m_common; }
    void setCommon(bool b) { m_common = b; }
    bool ignoreRadiusForText() const { return m_ignoreRadiusForText; }
    void setIgnoreRadiusForText(bool b) { m_ignoreRadiusForText = b; }
    QSizeF imageOffset() const { return m_imageOffset; }
    void setImageOffset(QSizeF s) { m_imageOffset = s; }
    bool imageExtended() const { return m_imageExtended; }
    void setImageExtended(bool b) { m_imageExtended = b; }
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(QSizeF s) { m_imageSize = s; }
    bool imageRound() const { return m_imageRound; }
    void setImageRound(bool b) { m_imageRound = b; }
    bool fakeImageToCenter() const { return m_fakeImageToCenter; }
    void setFakeImageToCenter(bool b) { m_fakeImageToCenter = b; }
    bool imageToTop() const { return m_imageToTop; }
    void setImageToTop(bool b) { m_imageToTop = b; }
    std::optional<QColor> imageBackgroundColor() const { return m_imageBackgroundColor; }
    void setImageBackgroundColor(std::optional<QColor> c) { m_imageBackgroundColor = c; }
    std::optional<QColor> imageBorderColor() const { return m_imageBorderColor; }
    void setImageBorderColor(std::optional<QColor> c) { m_imageBorderColor = c; }
    double imageBorderWidth() const { return m_imageBorderWidth; }
    void setImageBorderWidth(double w) { m_imageBorderWidth = w; }
    bool imageRelatedTitle() const { return m_imageRelatedTitle; }
    void setImageRelatedTitle(bool b) { m_imageRelatedTitle = b; }
    QSizeF textOffset() const { return m_textOffset; }
    void setTextOffset(QSizeF s) { m_textOffset = s; }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& c) { m_titleColor = c; }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& s) { m_subtitle = s; }
    QFont subtitleFont() const { return m_subtitleFont; }
    void setSubtitleFont(const QFont& f) { m_subtitleFont = f; }
    QColor subtitleColor() const { return m_subtitleColor; }
    void setSubtitleColor(const QColor& c) { m_subtitleColor = c; }
    Qt::Alignment subtitleAlignment() const { return m_subtitleAlignment; }
    void setSubtitleAlignment(Qt::Alignment a) { m_subtitleAlignment = a; }
    bool verticallyCentered() const { return m_verticallyCentered; }
    void setVerticallyCentered(bool b) { m_verticallyCentered = b; }
    bool fittingForced() const { return m_fittingForced; }
    void setFittingForced(bool b) { m_fittingForced = b; }
    bool underlineTitle() const { return m_underlineTitle; }
    void setUnderlineTitle(bool b) { m_underlineTitle = b; }
    bool underlineSubtitle() const { return m_underlineSubtitle; }
    void setUnderlineSubtitle(bool b) { m_underlineSubtitle = b; }
    bool hideWhenDisabled() const { return m_hideWhenDisabled; }
    void setHideWhenDisabled(bool b) { m_hideWhenDisabled = b; }
    // Toolkit convention: a negative height casts the shadow downward.
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QSizeF s) { m_shadowOffset = s; }
    double shadowBlurRadius() const { return m_shadowBlurRadius; }
    void setShadowBlurRadius(double r) { m_shadowBlurRadius = r; }
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& c) { m_shadowColor = c; }
    double shadowFraction() const { return m_shadowFraction; }
    void setShadowFraction(double f) { m_shadowFraction = f; }
    bool drawShadow() const { return m_drawShadow; }
    void setDrawShadow(bool b) { m_drawShadow = b; }
    QPixmap btnRightImage() const { return m_btnRightImage; }
    void setBtnRightImage(const QPixmap& p) { m_btnRightImage = p; }
    QSizeF btnRightSize() const { return m_btnRightSize; }
    void setBtnRightSize(QSizeF s) { m_btnRightSize = s; }
    QRectF btnRightRect() const { return m_btnRightRect; }
    void setBtnRightRect(const QRectF& r) { m_btnRightRect = r; }
    bool btnRightClicked() const { return m_btnRightClicked; }
    void setBtnRightClicked(bool b) { m_btnRightClicked = b; }
    std::optional<QColor> btnRightBorderColor() const { return m_btnRightBorderColor; }
    void setBtnRightBorderColor(std::optional<QColor> c) { m_btnRightBorderColor = c; }
    double btnRightBorderWidth() const { return m_btnRightBorderWidth; }
    void setBtnRightBorderWidth(double w) { m_btnRightBorderWidth = w; }
    std::optional<QColor> btnRightBackgroundColor() const { return m_btnRightBackgroundColor; }
    void setBtnRightBackgroundColor(std::optional<QColor> c) { m_btnRightBackgroundColor = c; }
    QSizeF btnRightBackgroundOffset() const { return m_btnRightBackgroundOffset; }
    void setBtnRightBackgroundOffset(QSizeF s) { m_btnRightBackgroundOffset = s; }
    std::optional<QDateTime> endDate() const { return m_endDate; }
    void setEndDate(std::optional<QDateTime> d) { m_endDate = std::move(d); }
    QString textPattern() const { return m_textPattern; }
    void setTextPattern(const QString& p) { m_textPattern = p; }
    QVariant data() const { return m_data; }
    void setData(const QVariant& d) { m_data = d; }
    bool useAttribuated() const { return m_useAttribuated; }
    void setUseAttribuated(bool b) { m_useAttribuated = b; }

    // What the toolkit's button holds: title, attributed title, alignment, image and its position.
    QString title() const { return text(); }
    void setTitle(const QString& title) { setText(title); }
    // Drawn as given when useAttribuated is set.
    AttributedText attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(const AttributedText& t) { m_attributedTitle = t; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a) { m_alignment = a; }
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image) { m_image = image; }
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition p) { m_imagePosition = p; }
    // The pressed look; true while a click is held inside.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool b) { m_highlighted = b; }
    // 0.5 while disabled when hideWhenDisabled is set, else 1.
    qreal alphaValue() const { return m_alphaValue; }

    // Matches the key sequence against the shortcut; on a match the action is sent, then the
    // click handler runs.
    bool performKeyEquivalent(const QKeySequence& keys);

    void start();
    void timerTick();
    void stop();
    void updateCountdownTitle();
    QString countdownText() const;
    bool isCountingDown() const { return m_timer != nullptr; }
    int countdownInterval() const { return m_countdownInterval; }
    void setCountdownInterval(int msec) { m_countdownInterval = msec; }

    double titleAutoWidthSize() const;
    void titleAutoWidth();
    void titleAutoWidthWithPadding(double padding);

    // Shows the player's cached picture, or the picture named "avatar" until the download ends.
    void setAvatarForPlayer(qint64 playerID, bool load);

    // One line of title (and the subtitle) with the image, the secondary button, the round ends,
    // the border and the shadow; the minimum keeps room for an ellipsis only.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Geometry of the next paint at the current property values, with the shadow and radius that
    // paint sets for the common style or no shadow; changes nothing.
    Geometry geometryForRect(const QRectF& bounds, bool pressed) const;
    // The width a one-line title is laid out in at the current frame; a wider one wraps or is cut.
    qreal titleRoom() const;
    // Takes `font` for the title, written smaller down to `smallest` pixels until it fits `room`.
    void fitTitle(QFont font, qreal room, int smallest);
    // The colour blended toward selectionColor by selectionColorFraction, alpha included.
    QColor pressedColor(const QColor& color) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space, Return and Enter press the button that has the keyboard's focus.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Inert: a press the button took without acting on it, so that neither it nor its release
    // reaches the parent.
    enum class Tracking { None, Main, Right, Inert };

    // A picture's size in the button's coordinates.
    static QSizeF pixmapSize(const QPixmap& p);
    // What the next paint sets the shadow and the radius to.
    struct DrawPresets {
        QSizeF shadowOffset;
        qreal shadowBlurRadius = 0;
        double radius = -1;
    };
    void setupButton();
    DrawPresets drawPresets() const;
    void applyDrawPresets();
    void drawButton(QPainter& p, const QRectF& bounds);
    // The ring that shows the keyboard's focus is on the button.
    void drawFocusRing(QPainter& p);
    void drawTitle(QPainter& p, const Geometry& g, bool pressed);
    void fireClickHandler();
    void fireDragHandler();
    void fireRightButtonHandler();
    void endTracking();
    QSize naturalSize(bool minimum) const;

    qint64 m_playerID = -1;
    Handler m_clickHandler;
    Handler m_dragHandler;
    Handler m_btnRightHandler;
    QColor m_color = Qt::white;
    QColor m_selectionColor = Qt::black;
    double m_selectionColorFraction = 0.5;
    double m_offsetSelection = 2.0;
    bool m_isToggle = false;
    bool m_isSelected = false;
    bool m_typeOnOff = false;
    bool m_hasPressed = false;
    double m_radius = -1.0;
    bool m_textIsCentered = false;
    double m_borderWidth = 0;
    std::optional<QColor> m_borderColor;
    bool m_common = false;
    bool m_ignoreRadiusForText = false;
    QSizeF m_imageOffset{5, 5};
    bool m_imageExtended = true;
    QSizeF m_imageSize{0, 0};
    bool m_imageRound = true;
    bool m_fakeImageToCenter = true;
    bool m_imageToTop = false;
    std::optional<QColor> m_imageBackgroundColor;
    std::optional<QColor> m_imageBorderColor;
    double m_imageBorderWidth = 0;
    bool m_imageRelatedTitle = false;
    QSizeF m_textOffset{1, 1};
    QColor m_titleColor;
    QString m_subtitle;
    QFont m_subtitleFont;
    QColor m_subtitleColor;
    Qt::Alignment m_subtitleAlignment = Qt::AlignHCenter;
    bool m_verticallyCentered = true;
    bool m_fittingForced = false;
    bool m_underlineTitle = false;
    bool m_underlineSubtitle = false;
    bool m_hideWhenDisabled = true;
    QSizeF m_shadowOffset{0, -4};
    double m_shadowBlurRadius = 4;
    QColor m_shadowColor = Qt::black;
    double m_shadowFraction = 0.5;
    bool m_drawShadow = true;
    QPixmap m_btnRightImage;
    QSizeF m_btnRightSize{40, 40};
    QRectF m_btnRightRect;
    bool m_btnRightClicked = false;
    std::optional<QColor> m_btnRightBorderColor;
    double m_btnRightBorderWidth = 0;
    std::optional<QColor> m_btnRightBackgroundColor;
    QSizeF m_btnRightBackgroundOffset{8, 8};
    QTimer* m_timer = nullptr;
    std::optional<QDateTime> m_endDate;
    QString m_textPattern;
    QVariant m_data;
    bool m_useAttribuated = false;
    std::optional<double> m_constraintWidth;

    AttributedText m_attributedTitle;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    QPixmap m_image;
    ImagePosition m_imagePosition = ImagePosition::NoImage;
    bool m_highlighted = false;
    qreal m_alphaValue = 1.0;
    int m_countdownInterval = 1000;
    Tracking m_tracking = Tracking::None;
};

} // namespace qv
