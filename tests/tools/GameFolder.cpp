#include "GameFolder.h"

namespace toolstest {

const content::Content& projectContent() {
    static const content::Content c = content::loadContent(contentDir());
    return c;
}

}  // namespace toolstest
