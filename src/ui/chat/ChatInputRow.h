#pragma once

#include <QLayout>
#include <QList>

namespace qv {

// The conversation's input line: leading buttons, the text and the send button, added in that
// order, the send button last and the text just before it. Where the text would get less than its
// least width (the table's narrow side bar) the text takes a line of its own above the buttons.
class ChatInputRow : public QLayout {
public:
    ChatInputRow(QWidget* parent, int leastTextWidth);
    ~ChatInputRow() override;

    // The text's own layout, between the leading buttons and the send button.
    void addText(QLayout* layout);
    // True when, at that width, the text stands above the buttons.
    bool isStacked(int width) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QLayoutItem* text() const;
    // The shown items other than the text, and their widths with the spacing between them.
    QList<QLayoutItem*> buttons() const;
    int buttonsWidth() const;
    int buttonsHeight() const;
    int gap() const;
    // Height of the content at a content width.
    int contentHeight(int width) const;

    QList<QLayoutItem*> m_items;
    int m_leastTextWidth;
};

} // namespace qv
