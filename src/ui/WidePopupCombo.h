#pragma once

#include <QComboBox>

namespace kepo {

// A combo box whose list, when it opens, is as wide as its widest entry
// (at least as wide as the box, at most the screen): a narrow box in a row
// of a list still shows its long entries whole.
class WidePopupCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;

    // The width the open list takes for the entries it holds now.
    int popupWidth() const;
};

} // namespace kepo
