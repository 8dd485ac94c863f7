#pragma once

#include <QMarginsF>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

namespace qv {

class ScaledImageView;

// Shows the picture of a web address: from the picture cache at once when it is there, otherwise
// downloaded while a placeholder shows. Several downloads may run for one view; only the one for
// the current address changes the picture.
class QVXURLImageView : public QWidget {
    Q_OBJECT
public:
    enum Style : qint64 { plain = 0, rounded = 1 };

    explicit QVXURLImageView(QWidget* parent = nullptr);
    explicit QVXURLImageView(const QRect& frame, QWidget* parent = nullptr);
    ~QVXURLImageView() override;

    std::optional<QString> urlString() const { return m_urlString; }
    std::function<void()> cancelationBlock() const { return m_cancelationBlock; }
    void setCancelationBlock(std::function<void()> block) { m_cancelationBlock = std::move(block); }
    std::function<void(QSizeF)> sizingHandler() const { return m_sizingHandler; }
    void setSizingHandler(std::function<void(QSizeF)> handler) { m_sizingHandler = std::move(handler); }
    std::function<void()> clickHandler() const { return m_clickHandler; }
    void setClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }
    ScaledImageView* imageView() const { return m_imageView; }
    // Stored only; any value but 0 draws as rounded. Storing does not redraw.
    qint64 style() const { return m_style; }
    void setStyle(qint64 style) { m_style = style; }
    QMarginsF imageInsets() const { return m_imageInsets; }
    void setImageInsets(const QMarginsF& insets) { m_imageInsets = insets; }

    virtual void applyStyle();
    virtual void clear();
    // Starts loading the picture of imageUrl (none: the placeholder); returns at once.
    virtual void setURL(const std::optional<QString>& imageUrl, bool forceReload = false);
    // Shows at the next layout pass.
    virtual void setRounded(bool rounded);
    virtual void setImage(const QPixmap& image);
    virtual QPixmap placeholderImage() const;
    virtual void showPlaceholder();
    virtual void cancelLoading();

protected:
    void setUrlString(const std::optional<QString>& url) { m_urlString = url; }
    // The layout pass: the image view fills the view, then the style is applied.
    virtual void layoutSubviews();

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setup();

    std::optional<QString> m_urlString;
    std::function<void()> m_cancelationBlock;
    std::function<void(QSizeF)> m_sizingHandler;
    std::function<void()> m_clickHandler;
    ScaledImageView* m_imageView = nullptr;
    qint64 m_style = plain;
    QMarginsF m_imageInsets;
    // The address whose cached picture is on show, which a failed reload leaves in place.
    std::optional<QString> m_cachedShownFor;
};

} // namespace qv
