// ESLint's rules for the page's scripts (tools/check-scripts runs it):
// its recommended set, in the browser, the page's files as ES modules and
// the service worker as a worker's script. The files are those that
// tools/check-scripts names, from the project's top, two folders up.
import js from "@eslint/js";
import { defineConfig } from "eslint/config";
import globals from "globals";

export default defineConfig({
  basePath: "../..",
  extends: [
    js.configs.recommended,
    {
      files: ["**/*.js"],
      languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.browser },
      rules: {
        eqeqeq: "error",
        "no-unused-vars": ["error", { caughtErrors: "none" }],
        "prefer-const": "error",
        "no-var": "error",
      },
    },
    {
      files: ["**/service-worker.js"],
      languageOptions: { sourceType: "script", globals: globals.serviceworker },
    },
  ],
});
