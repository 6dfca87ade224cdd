#include <windows.h>
#include <shobjidl.h>

#include "os/folder_dialog.h"
#include "os/system_text.h"

namespace qvs {

namespace {

// Releases a COM interface at the end of its scope.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};

}  // namespace

std::optional<std::filesystem::path> AskDesktopForFolder() {
  // The dialog needs a single-threaded apartment; a thread that already
  // has another kind still gets one (S_FALSE/RPC_E_CHANGED_MODE) or none.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::optional<std::filesystem::path> chosen;
  {
    Released<IFileOpenDialog> dialog;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&dialog.p)))) {
      DWORD options = 0;
      dialog.p->GetOptions(&options);
      dialog.p->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
      dialog.p->SetTitle(WideFromUtf8(kFolderDialogTitle).c_str());
      // Show returns an error for Cancel too: no folder either way.
      if (SUCCEEDED(dialog.p->Show(nullptr))) {
        Released<IShellItem> item;
        if (SUCCEEDED(dialog.p->GetResult(&item.p))) {
          PWSTR path = nullptr;
          if (SUCCEEDED(item.p->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path)
            chosen = std::filesystem::path(path);
          CoTaskMemFree(path);
        }
      }
    }
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return chosen;
}

}  // namespace qvs
