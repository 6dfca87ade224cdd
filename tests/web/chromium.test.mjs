// The page in Debian's Chromium, over the DevTools protocol.
import { defineAppTests } from "./app_tests.mjs";
import { defineHardeningTests } from "./hardening_tests.mjs";
import { defineKeyboardPointerTests } from "./keyboard_pointer_tests.mjs";
import { defineTests } from "./page_tests.mjs";

defineTests("chromium");
defineAppTests("chromium");
defineHardeningTests("chromium");
defineKeyboardPointerTests("chromium");
