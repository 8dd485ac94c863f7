#pragma once

#include "ui/kit/QVXURLImageView.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QSizeF>

#include <optional>

namespace qv {

// A picture of the image-hosting service, sized to the picture and shrunk to fit the window, with
// a close button under it.
class QVXPopupCLDImage : public QVXViewController {
    Q_OBJECT
public:
    // Room under the picture for the close button.
    static constexpr double kButtonRoom = 60;

    explicit QVXPopupCLDImage(QWidget* parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    // The picture's natural size (the widget's own size stays QWidget::size).
    QSizeF pictureSize() const { return m_size; }
    void setPictureSize(const QSizeF& size) { m_size = size; }
    QVXURLImageView* imageView() const { return m_imageView; }
    QVXRoundedButton* btnClose() const { return m_btnClose; }
    // The width and height given to the content by the last resize; none before.
    std::optional<QSizeF> contentSize() const { return m_contentSize; }

    // The content size for a picture in a window of that size; none while the picture's size is
    // unknown.
    static std::optional<QSizeF> fittedSize(const QSizeF& picture, const QSizeF& window);
    void resize();
    void btnCloseHandler();

    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSize sizeHint() const override;

protected:
    void initView() override;

private:
    QString m_url;
    QSizeF m_size{0, 0};
    std::optional<QSizeF> m_contentSize;
    QPointer<QVXURLImageView> m_imageView;
    QPointer<QVXRoundedButton> m_btnClose;
};

} // namespace qv
