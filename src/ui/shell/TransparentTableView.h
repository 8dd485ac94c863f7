#pragma once

#include <QListWidget>

namespace qv {

// A list that draws no background of its own, nor a frame: the screen behind it shows through.
class TransparentTableView : public QListWidget {
    Q_OBJECT
public:
    explicit TransparentTableView(QWidget* parent = nullptr);
};

} // namespace qv
