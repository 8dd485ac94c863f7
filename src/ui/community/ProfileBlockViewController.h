#pragma once

#include "records/QVQuaPlayer.h"
#include "ui/shell/QVXViewController.h"

#include <QFont>
#include <QLabel>
#include <QPointer>

#include <functional>

namespace qv {

class QVXPlayerProfileViewController;

// Base of the blocks of a player's page. The page places the block's view in one of its containers
// and drives it only through setupBlock (once) and updateBlock (at every record), so it never needs
// to know what a block shows. Blocks are made by class name from the maker table; a class without
// maker leaves its container empty.
class ProfileBlockViewController : public QVXViewController {
    Q_OBJECT
public:
    using Maker = std::function<ProfileBlockViewController*()>;

    explicit ProfileBlockViewController(QWidget* parent = nullptr);

    // The page that shows the block; null before setupBlock and once the page is gone.
    QVXPlayerProfileViewController* parentVC() const;
    // The record last handed to the block.
    const QVQuaPlayerPtr& player() const { return m_player; }
    const QFont& blockLineTitleFont() const { return m_blockLineTitleFont; }
    const QFont& blockLineFont() const { return m_blockLineFont; }
    // The heading, when the block has one; it gets the bold heading font.
    QLabel* titleLabel() const { return m_titleLabel; }
    void setTitleLabel(QLabel* label);

    // A block first runs the base's, then builds or styles its own views.
    virtual void setupBlock(QVXPlayerProfileViewController* page);
    // A block first runs the base's, then fills its values from the record.
    virtual void updateBlock(const QVQuaPlayerPtr& player);

    static void registerBlock(const QString& className, Maker maker);
    static void unregisterBlock(const QString& className);
    // Null for a class without maker.
    static ProfileBlockViewController* create(const QString& className);

private:
    QPointer<QVXPlayerProfileViewController> m_parentVC;
    QVQuaPlayerPtr m_player;
    QFont m_blockLineTitleFont;
    QFont m_blockLineFont;
    QPointer<QLabel> m_titleLabel;
};

} // namespace qv
