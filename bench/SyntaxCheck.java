/*
 * Checks that Java files are syntactically valid, with javac's own parser
 * and nothing after it: the generated corpus names classes and methods that
 * exist nowhere, so only the syntax can be checked. Run from
 * bench/run_bench.py as `java bench/SyntaxCheck.java FILE...`; prints each
 * error and, last, "files N errors M"; exits with 1 when there was any.
 */

import com.sun.source.util.JavacTask;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public class SyntaxCheck {
    public static void main(String[] args) throws Exception {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        StandardJavaFileManager files =
            compiler.getStandardFileManager(diagnostics, null, StandardCharsets.UTF_8);
        Iterable<? extends JavaFileObject> units =
            files.getJavaFileObjectsFromStrings(Arrays.asList(args));
        JavacTask task = (JavacTask) compiler.getTask(
            null, files, diagnostics, List.of("-proc:none", "-source", "8", "-nowarn"),
            null, units);
        task.parse();
        int errors = 0;
        for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
            if (d.getKind() != Diagnostic.Kind.ERROR)
                continue;
            ++errors;
            System.out.println(d.getSource().getName() + ":" + d.getLineNumber() + ": "
                + d.getMessage(null));
        }
        System.out.println("files " + args.length + " errors " + errors);
        System.exit(errors == 0 ? 0 : 1);
    }
}
