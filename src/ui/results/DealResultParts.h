#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractItemModel;
class QLabel;
class QTextEdit;
class QWidget;

namespace qv {

class DealFigureLabel;
class ModelTableView;
class QVXRoundedButton;

// The pieces the deal result screen is laid out from, each named for the screen's tests.
class DealResultParts {
public:
    DealResultParts() = delete;

    static QLabel* plainLabel(QWidget* parent, const QFont& font, const QColor& color,
                              Qt::Alignment alignment);
    static void paintBackground(QWidget* widget, const QColor& color);
    // A category this client does not know (a newer server's) is drawn in a neutral colour.
    static QColor categoryColour(qint64 category, bool light);
    static QVXRoundedButton* button(QWidget* parent, const QString& name, const QString& titleKey,
                                    const QColor& color, bool big);
    // A white box under a title band, a figure on each side of a thin line.
    static QWidget* resultBox(QWidget* parent, const QString& name, QLabel*& title, DealFigureLabel*& result,
                              DealFigureLabel*& rank);
    // A white block with its bold title on top, in a column layout.
    static QWidget* block(QWidget* parent, const QString& name, const QString& titleKey, QLabel*& title);
    static QTextEdit* textView(QWidget* parent, const QString& name);
    // One of the two tables: the model drawn by the cells' delegate.
    static ModelTableView* table(QWidget* parent, const QString& name, QAbstractItemModel* model,
                                 int rowHeight);
};

} // namespace qv
