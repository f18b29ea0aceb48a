// The application object: start-up in order, the main window run modally,
// and what is left to do after it closes.
#pragma once
#include "shell/win/app_object.h"

namespace tavrel {

class CTavrelApp : public CApplication {
 public:
  // Returns false: the process ends when the main window has closed.
  bool InitInstance() override;
};

}  // namespace tavrel
