// The page in Debian's Firefox ESR, over WebDriver BiDi.
import { defineTests } from "./page_tests.mjs";

defineTests("firefox");
