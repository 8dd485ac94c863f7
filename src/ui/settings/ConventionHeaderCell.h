#pragma once

#include "ui/settings/ConventionCell.h"

class QLabel;

namespace qv {

class QVXMultilineTextField;

// A heading row: a band on a light background, a bold title and, for a convention, its description
// ("ConvEditorGroupCell"; the selector's "ConvSelectorGroupCell" has no description).
class ConventionHeaderCell : public ConventionCell {
    Q_OBJECT
public:
    ConventionHeaderCell(const QString& title, const std::optional<QString>& desc, QWidget* parent = nullptr);

    QVXMultilineTextField* title() const { return m_title; }
    QVXMultilineTextField* desc() const { return m_desc; }
    QWidget* separatorView() const { return m_separator; }

    QSize sizeHint() const override;

private:
    QWidget* m_separator;
    QVXMultilineTextField* m_title;
    QVXMultilineTextField* m_desc = nullptr;
};

} // namespace qv
