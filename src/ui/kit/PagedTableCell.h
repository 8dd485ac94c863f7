#pragma once

namespace qv {

// What a paged table asks of the cells it shows, beside being widgets.
class PagedTableCell {
public:
    virtual ~PagedTableCell() = default;
    // Row 0 has no separator line above it.
    virtual void setDontDrawSeparator(bool) {}
    // The row's text turns white while the row is selected.
    virtual void setRowSelected(bool) {}
};

} // namespace qv
