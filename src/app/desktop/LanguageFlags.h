#pragma once

#include <QIcon>

namespace ardok {

// The small national flag shown beside a language item (languages 1 to 5); an
// empty icon for any other number.
QIcon LanguageFlagIcon(int language);

} // namespace ardok
