// The built game folder and the project content, shared by the tools tests.
#include "GameFolder.h"

namespace toolstest {

const content::Content& projectContent() {
    static const content::Content c = content::loadContent(contentDir());
    return c;
}

}  // namespace toolstest
