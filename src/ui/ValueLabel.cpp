/*
 * Screen readers announce the label's text, with the caption only as its description.
 */
#include "ValueLabel.h"

#include <QLabel>

namespace kepo {

void setValueCaption(QLabel *label, const QString &caption) {
    label->setAccessibleName(QString());
    label->setAccessibleDescription(caption);
}

} // namespace kepo
