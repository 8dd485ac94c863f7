#pragma once

#include "ui/settings/ConventionCell.h"

#include <QString>

#include <optional>

class QLabel;

namespace qv {

class QVXMultilineTextField;
class QVXRoundedButton;

// A choice row: a radio mark, a wrapped title and a description, green with white texts while it is
// the chosen one. The editor's value rows ("ConvEditorCell", "ConvEditorCellSingle" without a
// description) and the selector's profile rows ("ConvSelectorCell"; "ConvSelectorWithButtonCell"
// adds the free profile's edit button).
class ConventionRadioCell : public ConventionCell {
    Q_OBJECT
public:
    ConventionRadioCell(const QString& identifier, const QString& title, const std::optional<QString>& desc,
                        bool withButton, QWidget* parent = nullptr);

    QString identifier() const { return m_identifier; }
    QVXMultilineTextField* title() const { return m_title; }
    QLabel* descr() const { return m_desc; }
    QLabel* radio() const { return m_radio; }
    QVXRoundedButton* button() const { return m_button; }
    QString radioImage() const { return m_radioImage; }

    void setBoldTitle(bool bold);
    // Chosen: green, white texts, "radio-on". Otherwise clear, dark texts, the given mark.
    void setChosen(bool chosen, const QString& otherRadio = QStringLiteral("radio-off"));

    QSize sizeHint() const override;

private:
    QString m_identifier;
    QString m_radioImage;
    QLabel* m_radio;
    QVXMultilineTextField* m_title;
    QLabel* m_desc = nullptr;
    QVXRoundedButton* m_button = nullptr;
};

} // namespace qv
