/*
 * Passes the parent widget on to the base screen class.
 */
#include "ui/live/QVXTVViewController.h"

namespace qv {

QVXTVViewController::QVXTVViewController(QWidget* parent)
    : QVXViewController(parent) {}

} // namespace qv
