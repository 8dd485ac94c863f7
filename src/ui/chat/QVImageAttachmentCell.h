#pragma once

#include "ui/chat/MultiChatCellHost.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qv {

// The picture chosen for the message being written, with a cross that takes it away.
class QVImageAttachmentCell : public QWidget {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVImageAttachmentCell");
    static constexpr QSize kItemSize{80, 70};
    static constexpr int kPictureSide = 70;
    static constexpr int kCrossSide = 25;

    explicit QVImageAttachmentCell(QWidget* parent = nullptr);

    MultiChatCellHost* parentHost() const { return m_parentObject ? m_parentHost : nullptr; }
    void setParentHost(MultiChatCellHost* host);
    QLabel* imageView() const { return m_imageView; }
    void setImage(const QImage& image);
    // Null when the cross picture is missing.
    QPushButton* deleteBtn() const { return m_deleteBtn; }
    void onDelete();

    QSize sizeHint() const override { return kItemSize; }

private:
    MultiChatCellHost* m_parentHost = nullptr;
    QPointer<QObject> m_parentObject;
    QLabel* m_imageView = nullptr;
    QPushButton* m_deleteBtn = nullptr;
};

} // namespace qv
