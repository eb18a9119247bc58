/*
 * Holds the one shared set of window pointers, null until assigned.
 */
#include "Forms.h"

TForms& Forms() {
  static TForms forms;
  return forms;
}
