#pragma once

#include <QLabel>

namespace qv {

// One line over the window's screens while the session's server cannot be reached, saying that
// the client keeps trying; gone once it is back. It takes no clicks and covers nothing.
class ConnectionNotice : public QLabel {
    Q_OBJECT
public:
    explicit ConnectionNotice(QWidget* parent = nullptr);
    ~ConnectionNotice() override;

    // Shown or hidden after the session's watch.
    void followWatch();
};

} // namespace qv
