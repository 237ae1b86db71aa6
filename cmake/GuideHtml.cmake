# cmake -DCMARK=<cmark> -DSOURCE=<guide.md> -DOUTPUT=<guide.html> -P GuideHtml.cmake
# The user guide as a page of its own: cmark's HTML inside a plain, self-contained document.
execute_process(COMMAND ${CMARK} --to html ${SOURCE}
    OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmark failed on ${SOURCE}")
endif()
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Flickshelf User Guide</title>
<style>
body { max-width: 46em; margin: 1em auto; padding: 0 1em; font-family: sans-serif; line-height: 1.45; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
code { font-family: monospace; }
</style>
</head>
<body>
${body}</body>
</html>
")
