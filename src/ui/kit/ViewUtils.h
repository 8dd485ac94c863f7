#pragma once

#include "ui/kit/ViewDatas.h"

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include <optional>

class QLineEdit;
class QObject;
class QWidget;

namespace qv {

// Data and orders of views, tinted pictures and text field placeholders shared by screens.
class ViewUtils {
public:
    ViewUtils() = delete;

    // A view never given data reads ID 0; reading stores nothing. The data lives and dies with
    // the view.
    static ViewDatas viewDatas(const QObject* view);
    static void setViewDatas(QObject* view, const ViewDatas& datas);
    // A view's tag, 0 when never set.
    static int tag(const QObject* view);
    static void setTag(QObject* view, int tag);

    // −1 when a's key is not above b's, 1 when it is: sorting puts higher keys later.
    static int compareViewsByViewDatasID(const QObject* a, const QObject* b);
    static int compareViewsByTag(const QObject* a, const QObject* b);
    // Child widgets raised in the order of the comparison, so that the highest key is drawn on top;
    // equal keys keep their stacking order.
    static void sortSubviews(QWidget* parent, int (*compare)(const QObject*, const QObject*));

    // Above its siblings; its layout keeps its place.
    static void bringToFront(QWidget* view);
    // One colour of the view's own palette; the others stay as they are.
    static void setPaletteColor(QWidget* view, QPalette::ColorRole role, const QColor& color);
    // The picture's shape in one colour.
    static QPixmap tinted(const QPixmap& image, const QColor& color);

    static std::optional<QString> placeholder(const QLineEdit* field);
    static void setPlaceholder(QLineEdit* field, const std::optional<QString>& text);
    // A placeholder centred in the field, in the palette's placeholder colour, while it is empty.
    static std::optional<QString> centereredplaceholder(const QLineEdit* field);
    static void setCentereredplaceholder(QLineEdit* field, const std::optional<QString>& text);
};

} // namespace qv
