/*
 * Gives the auction popup its auction view: create calls the installed factory if there is one and
 * otherwise wraps a BidSequenceViewX in a GridAuction. The factory is looked up at each create, so
 * setting one affects only later calls.
 */
#include "ui/table/EmbeddedAuction.h"

#include "ui/table/BidSequenceViewX.h"

#include <QPointer>

namespace qv {

namespace {

std::function<std::unique_ptr<EmbeddedAuction>()>& factory() {
    static std::function<std::unique_ptr<EmbeddedAuction>()> make;
    return make;
}

// The auction grid showing a live deal.
class GridAuction : public EmbeddedAuction {
public:
    GridAuction()
        : m_grid(new BidSequenceViewX) {}
    ~GridAuction() override {
        // A grid placed in a parent widget is deleted by that parent, and the QPointer then reads
        // null; only a parentless grid is deleted here.
        if (m_grid && !m_grid->parentWidget())
            delete m_grid.data();
    }
    QWidget* view() override { return m_grid; }
    void setTextColor(const std::optional<QColor>&) override {}
    void setBidViewDelegate(BidClickTarget target) override {
        if (m_grid)
            m_grid->setQvtvclickHandler(std::move(target));
    }
    void setQvtvDeal(AuctionSourcePtr deal) override {
        if (!m_grid)
            return;
        m_grid->setQvtvDeal(std::move(deal));
        m_grid->update(false);
    }

private:
    QPointer<BidSequenceViewX> m_grid;
};

} // namespace

void EmbeddedAuction::setFactory(std::function<std::unique_ptr<EmbeddedAuction>()> make) {
    factory() = std::move(make);
}

std::unique_ptr<EmbeddedAuction> EmbeddedAuction::create() {
    if (factory())
        return factory()();
    return std::make_unique<GridAuction>();
}

} // namespace qv
