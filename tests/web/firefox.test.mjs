// The page in Debian's Firefox ESR, over WebDriver BiDi.
import { defineAppTests } from "./app_tests.mjs";
import { defineHardeningTests } from "./hardening_tests.mjs";
import { defineKeyboardPointerTests } from "./keyboard_pointer_tests.mjs";
import { defineTests } from "./page_tests.mjs";

defineTests("firefox");
defineAppTests("firefox");
defineHardeningTests("firefox");
defineKeyboardPointerTests("firefox");
