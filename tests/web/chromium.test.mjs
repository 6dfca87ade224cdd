// The page in Debian's Chromium, over the DevTools protocol.
import { defineTests } from "./page_tests.mjs";

defineTests("chromium");
