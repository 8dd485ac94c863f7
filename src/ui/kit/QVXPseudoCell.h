#pragma once

#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

namespace qv {

class QVXPlayerPseudo;

// A list cell known by the one view it holds: a player's clickable pseudo.
class QVXPseudoCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXPseudoCell(QWidget* parent = nullptr);

    QVXPlayerPseudo* pseudo() const;
    void setPseudo(QVXPlayerPseudo* view);

private:
    QPointer<QVXPlayerPseudo> m_pseudo;
};

} // namespace qv
